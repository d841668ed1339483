-- The sorting room between levels: Pellu walks in past Squeak and is sent on
-- to the next delivery (the map the tally chose; the hub when there is none).
LM_ExecuteScript("Data/Scripts/MapCommon.lua")
PlaceLevel("TestRoom")
MapM_SetNextLevel(Story.next or "StageSelect")
QueueEvent("Timer", 20)
QueueEvent("Blocker")
QueueEvent("EmulateControl", 61, "Right")
QueueEvent("Blocker")
-- Once the walk is over: a way out all over the room, which Pellu touches at
-- once and which starts the level end.
QueueEvent("ManualExecute", nil, nil, function()
    ME_AddLine("Create_WarpZone('Onward', 0, 0, 240, 180, 'NEXT')")
end)
