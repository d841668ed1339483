-- The credits pages over the meadow scrolling by, then the ending screen,
-- which a key closes back to the title.
LM_ExecuteScript("Data/Scripts/MapCommon.lua")
PlaceLevel("Credits")
-- The map load shows the HUD once this script is over, so the first event
-- hides it: neither the credits nor the ending wants it over their texts.
QueueEvent("ManualExecute", nil, nil, function()
    ME_AddLine("GUISFM_SetVisible(false)")
end)
QueueEvent("ControlLock", "CreditsLock")
QueueEvent("BeginCredits")
-- Six pages of five seconds each.
QueueEvent("Timer", 1800)
QueueEvent("Blocker")
QueueEvent("BeginEnding")
