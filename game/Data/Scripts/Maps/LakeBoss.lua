-- Lake boss: the hydra's pool, its banks and islands.
LM_ExecuteScript("Data/Scripts/MapCommon.lua")
PlaceLevel("LakeBoss")
