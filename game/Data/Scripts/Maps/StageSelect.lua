-- The hub: a warp bubble for each of the sixteen levels. The bubbles decide
-- once, when they are made, whether their level is open, so the unlock file
-- is read first.
LM_ExecuteScript("Data/Scripts/MapCommon.lua")
Player_ReadUnlocks()
Story.current = nil
PlaceLevel("StageSelect")
