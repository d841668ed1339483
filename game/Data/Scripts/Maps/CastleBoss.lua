-- Castle boss: the gloomwing's hall.
LM_ExecuteScript("Data/Scripts/MapCommon.lua")
PlaceLevel("CastleBoss")
