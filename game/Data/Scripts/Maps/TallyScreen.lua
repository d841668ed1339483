-- The tally after a level: the level just finished and the next one are
-- opened, then the tally runs and hands over to the room after it.
LM_ExecuteScript("Data/Scripts/MapCommon.lua")
PlaceLevel("TallyScreen")
FinishLevel(Story.current)
local finished = Story.current and Layouts[Story.current]
Story.next = finished and finished.next or "StageSelect"
TallyScreenAI_Spawn()
