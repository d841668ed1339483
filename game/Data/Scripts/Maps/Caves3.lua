-- Caves, third level: an underground lake and a long gallery.
LM_ExecuteScript("Data/Scripts/MapCommon.lua")
PlaceLevel("Caves3")
