-- Lake, first level: a shore of pools, stepping stones and a raft.
LM_ExecuteScript("Data/Scripts/MapCommon.lua")
PlaceLevel("Lake1")
