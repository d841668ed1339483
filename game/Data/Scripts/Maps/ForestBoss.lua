-- Forest boss: the timber wolf's den beyond the doorway in the old wall.
LM_ExecuteScript("Data/Scripts/MapCommon.lua")
PlaceLevel("ForestBoss")
