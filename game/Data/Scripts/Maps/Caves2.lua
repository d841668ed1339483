-- Caves, second level: up from a thorn pit through crumbling ledges.
LM_ExecuteScript("Data/Scripts/MapCommon.lua")
PlaceLevel("Caves2")
