-- A stand-in map script for the benchmarks and the soak run, for maps that
-- have no script of their own yet: it places the actors of the map named
-- by the global LayoutMap from its generated placement table
-- (Data/Scripts/Generated/Layouts/<map>.lua). Hazards are left out (no
-- script function makes a damage zone); trigger zones run a script that
-- only counts; checkpoint characters get no dialogue; platforms draw their
-- animation through a render script that does nothing else.
local name = LayoutMap
LM_ExecuteScript("Data/Scripts/Generated/Layouts/" .. name .. ".lua")
local L = Layouts and Layouts[name]
if type(L) ~= "table" then
    Debug_ForcePrint("[Layout] Error, no placement table for " .. tostring(name) .. "\n")
    return
end

MapM_SetStaticBGData(1, 1, 0, 0)
Skitterling_SetBatFlag(L.bats)
Spider_SetDiamondFlag(L.diamonds)
if L.music then MapM_SetMusic(L.music) end
if L.next then MapM_SetNextLevel(L.next) end
MapM_SetPlayerStart(L.start.x, L.start.y, 0)

for _, p in ipairs(L.backgrounds or {}) do
    MapBGM_CreatePack(p.name)
    MapBGM_SetPackProperty("Image", p.image)
    MapBGM_SetPackProperty("Depth", p.depth)
    MapBGM_SetPackProperty("Dimensions", p.x1, p.y1, p.x2, p.y2)
    MapBGM_SetPackProperty("Appearances", p.repeatx, p.repeaty)
    DL_PopActiveEntity()
end

for _, s in ipairs(L.spawns or {}) do
    Create_SpawnPoint(s.name, s.x, s.y, s.kind)
end

local function PlacePlatform(p, moving)
    if moving then MovingPlatform_Create(p.name) else Platform_Create(p.name) end
    Platform_SetProperty("Dimensions", p.x, p.y, p.w, p.h)
    Platform_SetProperty("Animation", p.animation)
    Platform_SetProperty("RenderScript", "Data/Scripts/Layout/Draw.lua")
    for _, node in ipairs(p.nodes or {}) do
        MovingPlatform_AddNode(node.x, node.y)
    end
    DL_PopActiveEntity()
end
for _, p in ipairs(L.platforms or {}) do PlacePlatform(p, false) end
for _, p in ipairs(L.moving or {}) do PlacePlatform(p, true) end

for i, t in ipairs(L.triggers or {}) do
    ZoneTrigger_Create(t.name or ("Trigger" .. i), t.x, t.y, t.w, t.h, "Data/Scripts/Layout/Trigger.lua")
    DL_PopActiveEntity()
end
for i, p in ipairs(L.pits or {}) do
    ZoneTrigger_Create("Pit" .. i, p.x, p.y, p.w, p.h, "DEATHPIT")
    DL_PopActiveEntity()
end
for i, w in ipairs(L.water or {}) do
    Create_WaterZone("Water" .. i, w.x, w.y, w.w, w.h)
end
for _, w in ipairs(L.warps or {}) do
    Create_WarpZone(w.name, w.x, w.y, w.w, w.h, w.target)
end
for i, e in ipairs(L.exits or {}) do
    Create_WarpZone("Exit" .. i, e.x, e.y, e.w, e.h, "NEXT")
end
for _, n in ipairs(L.npcs or {}) do
    NPC_Spawn(n.name, n.x, n.y, n.checkpoint, n.before, n.after)
    DL_PopActiveEntity()
end
if L.goal then
    GoalPost_Spawn("Goal", L.goal.x, L.goal.y, L.goal.animation)
end
if name == "TallyScreen" then
    TallyScreenAI_Spawn()
end
