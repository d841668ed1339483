-- Caves boss: the giant spider's closed room.
LM_ExecuteScript("Data/Scripts/MapCommon.lua")
PlaceLevel("CavesBoss")
