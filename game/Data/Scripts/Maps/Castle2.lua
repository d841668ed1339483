-- Castle, second level: across the towers' tops.
LM_ExecuteScript("Data/Scripts/MapCommon.lua")
PlaceLevel("Castle2")
