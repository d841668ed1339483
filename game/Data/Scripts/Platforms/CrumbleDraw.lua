-- A crumbling log's look: whole, cracking, broken (its animation's frames,
-- 20 ticks each), then nothing until it has grown back.
local t = RE_GetData("Crumble", "N")
if t < 60 then
    Platform_SetProperty("AnimationInfo", t)
else
    Platform_SetProperty("AnimationInfo", -1)
end
