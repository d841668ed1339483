-- The credits pages over the meadow scrolling by, then the ending screen,
-- which a key closes back to the title.
LM_ExecuteScript("Data/Scripts/MapCommon.lua")
PlaceLevel("Credits")
GUISFM_SetVisible(false)
QueueEvent("ControlLock", "CreditsLock")
QueueEvent("BeginCredits")
-- Six pages of five seconds each.
QueueEvent("Timer", 1800)
QueueEvent("Blocker")
QueueEvent("BeginEnding")
