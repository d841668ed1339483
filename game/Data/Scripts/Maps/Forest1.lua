-- Forest, first level: a first pit, a log bridge and every forest enemy.
LM_ExecuteScript("Data/Scripts/MapCommon.lua")
PlaceLevel("Forest1")
