-- Castle, first level: ramparts with thorn traps and a drawbridge lift.
LM_ExecuteScript("Data/Scripts/MapCommon.lua")
PlaceLevel("Castle1")
