-- Forest, third level: a pond, a thorn bed and a long run to the mailbox.
LM_ExecuteScript("Data/Scripts/MapCommon.lua")
PlaceLevel("Forest3")
