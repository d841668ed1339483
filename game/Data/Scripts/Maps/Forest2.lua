-- Forest, second level: up the hillside on steps, crumbling logs and a lift.
LM_ExecuteScript("Data/Scripts/MapCommon.lua")
PlaceLevel("Forest2")
