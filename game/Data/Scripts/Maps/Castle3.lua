-- Castle, third level: the great hall before the tower stair.
LM_ExecuteScript("Data/Scripts/MapCommon.lua")
PlaceLevel("Castle3")
