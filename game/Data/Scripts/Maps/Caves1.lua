-- Caves, first level: low ceilings, bats and spiders on their threads.
LM_ExecuteScript("Data/Scripts/MapCommon.lua")
PlaceLevel("Caves1")
