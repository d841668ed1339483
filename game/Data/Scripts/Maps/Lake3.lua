-- Lake, third level: crumbling reeds over deep water and a slow ferry.
LM_ExecuteScript("Data/Scripts/MapCommon.lua")
PlaceLevel("Lake3")
