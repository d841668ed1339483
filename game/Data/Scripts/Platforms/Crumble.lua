-- A crumbling log, every tick: it holds for three quarters of a second once
-- Pellu stands on it, then gives way, and grows back three seconds later
-- (not while Pellu is inside it: the platform waits until he has left).
-- "Crumble" counts the ticks since it was first stood on, 0 while whole.
local t = RE_GetData("Crumble", "N")
if t == 0 then
    if Platform_GetProperty("IsPlayerAtop") then t = 1 end
else
    t = t + 1
    if t == 45 then Platform_SetProperty("Clipped", false) end
    if t >= 225 then
        Platform_SetProperty("Clipped", true)
        t = 0
    end
end
RE_DefineData("Crumble", "N", t)
