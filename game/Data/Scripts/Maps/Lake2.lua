-- Lake, second level: stepping platforms up from the water to a high bank.
LM_ExecuteScript("Data/Scripts/MapCommon.lua")
PlaceLevel("Lake2")
