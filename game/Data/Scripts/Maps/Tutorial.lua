-- Story mode's first level: friends along the way teach running, jumping,
-- flapping, stomping, letters and talking; the exit at the right leads to the hub.
LM_ExecuteScript("Data/Scripts/MapCommon.lua")
PlaceLevel("Tutorial")
