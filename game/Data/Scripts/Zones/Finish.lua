-- Just before a level's exit: the level counts as finished.
if ZoneTrigger_GetProperty("IsFirstTrigger") then FinishLevel(Story.current) end
