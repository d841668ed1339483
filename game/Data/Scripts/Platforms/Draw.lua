-- A platform's look: the first frame of its animation, drawn by the engine
-- at the platform's corner once this script has run.
Platform_SetProperty("AnimationInfo", 0)
