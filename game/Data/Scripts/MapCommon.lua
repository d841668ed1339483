-- Shared by the map scripts (Data/Scripts/Maps/<map>.lua): places a map's
-- level actors from the table the data build writes beside the data
-- (Data/Scripts/Generated/Layouts/<map>.lua, see tools/assets/INVENTORY.md)
-- and carries the story's progress from one map to the next. Every map
-- script runs this file first; running it again redefines the functions and
-- keeps the progress.

-- The story's levels in the order they are played; the sixteen level words
-- are the warp bubbles' own, bit n of the unlock file for word n.
StoryOrder = {
    "Tutorial",
    "Forest1", "Forest2", "Forest3", "ForestBoss",
    "Lake1", "Lake2", "Lake3", "LakeBoss",
    "Caves1", "Caves2", "Caves3", "CavesBoss",
    "Castle1", "Castle2", "Castle3", "CastleBoss",
}
LevelBits = {}
for i = 2, #StoryOrder do LevelBits[StoryOrder[i]] = i - 2 end

-- current: the story level played last (the one the tally is for); next:
-- the map the room after the tally sends Pellu to.
Story = Story or {}

-- Where the scripts the actors run live.
ScriptFolder = "Data/Scripts/"
PlatformDrawScript = ScriptFolder .. "Platforms/Draw.lua"
CrumbleLogicScript = ScriptFolder .. "Platforms/Crumble.lua"
CrumbleDrawScript = ScriptFolder .. "Platforms/CrumbleDraw.lua"
FinishScript = ScriptFolder .. "Zones/Finish.lua"

-- The control locks these scripts take; a map load lets go of all of them,
-- so a map left in the middle of a talk does not keep Pellu standing.
MapLocks = { "DialogueLock", "CreditsLock" }

-- A line in the log for a map whose data is missing or wrong.
function ReportMapError(text)
    Debug_ForcePrint("[Map] Error, " .. text .. "\n")
end

-- The map's placement table, or nil (with a line in the log).
function LoadLayout(name)
    local path = ScriptFolder .. "Generated/Layouts/" .. name .. ".lua"
    -- FileExists (Data/Scripts/SetupFuncs.lua) looks without opening; a
    -- file there that is no script is refused and named by the engine.
    if not FileExists(path) then
        ReportMapError("no layout " .. path .. " for the map " .. name .. " (scripts/makedata builds it)")
        return nil
    end
    -- A table left by an earlier load is not this file's.
    if type(Layouts) == "table" then Layouts[name] = nil end
    LM_ExecuteScript(path)
    local layout = Layouts and Layouts[name]
    if type(layout) ~= "table" then ReportMapError(path .. " holds no layout for " .. name) end
    return layout
end

-- Whether a map is one of the story's levels, and whether it holds a boss.
function IsStoryLevel(name)
    for _, word in ipairs(StoryOrder) do
        if word == name then return true end
    end
    return false
end

local BossKinds = { [4] = true, [5] = true, [6] = true, [8] = true }

function HasBoss(layout)
    for _, spawn in ipairs(layout.spawns) do
        if BossKinds[spawn.kind] then return true end
    end
    return false
end

-- The level word after a story level, or nil after the last one.
function NextLevelWord(name)
    for i, word in ipairs(StoryOrder) do
        if word == name then
            for j = i + 1, #StoryOrder do
                if LevelBits[StoryOrder[j]] then return StoryOrder[j] end
            end
        end
    end
    return nil
end

-- A level is finished: it and the next level word are open from now on (the
-- unlock file is written with each).
function FinishLevel(name)
    if not name then return end
    if LevelBits[name] then Player_UnlockLevel(LevelBits[name]) end
    local nextWord = NextLevelWord(name)
    if nextWord then Player_UnlockLevel(LevelBits[nextWord]) end
end

-- Queues one script event and hands back the active object the call saved.
-- configure, when given, runs while the event is the active object.
function QueueEvent(kind, a, b, configure)
    if b ~= nil then
        SEQ_PushEvent("MapEvent", kind, a, b)
    elseif a ~= nil then
        SEQ_PushEvent("MapEvent", kind, a)
    else
        SEQ_PushEvent("MapEvent", kind)
    end
    if configure then configure() end
    DL_PopActiveEntity()
end

function QueueDialogue(action, text)
    QueueEvent("DialogueAction", nil, nil, function()
        if text then DA_SetType(action, text) else DA_SetType(action) end
    end)
end

-- A conversation: Pellu stands still while the box types the pages (each a
-- list of lines); Jump clears a page once it is typed, and the last one
-- closes the box. The controls come back two ticks after the box closes, so
-- the press that closed it does not also jump.
function Say(...)
    local pages = { ... }
    QueueEvent("ControlLock", "DialogueLock")
    QueueDialogue("Clear")
    QueueDialogue("Show")
    for _, page in ipairs(pages) do
        for _, line in ipairs(page) do QueueDialogue("AddLine", line .. "\n") end
        QueueDialogue("Dialogue Complete")
    end
    QueueDialogue("Hide")
    QueueEvent("Timer", 2)
    QueueEvent("Blocker")
    QueueEvent("ControlUnlock", "DialogueLock")
end

-- A note from the map itself: a one-page conversation.
function ShowHint(text)
    Say({ text })
end

-- Runs a zone's hint once per map load, on the first tick of a stay.
function HintOnce(key, text)
    if ZoneTrigger_GetProperty("IsFirstTrigger") and not HintsShown[key] then
        HintsShown[key] = true
        ShowHint(text)
    end
end

local function PlaceBackground(packs)
    -- The credits move the static view offset and a map load keeps it.
    MapM_SetStaticBGData(1, 1, 0, 0)
    for _, pack in ipairs(packs) do
        MapBGM_CreatePack(pack.name)
        MapBGM_SetPackProperty("Image", pack.image)
        MapBGM_SetPackProperty("Depth", pack.depth)
        MapBGM_SetPackProperty("Dimensions", pack.x1, pack.y1, pack.x2, pack.y2)
        MapBGM_SetPackProperty("Appearances", pack.repeatx, pack.repeaty)
        DL_PopActiveEntity()
    end
end

local function PlaceZone(name, box, script)
    ZoneTrigger_Create(name, box.x, box.y, box.w, box.h, script)
    DL_PopActiveEntity()
end

local function PlacePlatforms(layout)
    for _, p in ipairs(layout.platforms) do
        Platform_Create(p.name)
        Platform_SetProperty("Dimensions", p.x, p.y, p.w, p.h)
        Platform_SetProperty("Animation", p.animation)
        if p.crumble then
            Platform_SetProperty("LogicScript", CrumbleLogicScript)
            Platform_SetProperty("RenderScript", CrumbleDrawScript)
        else
            Platform_SetProperty("RenderScript", PlatformDrawScript)
        end
        DL_PopActiveEntity()
    end
    for _, p in ipairs(layout.moving) do
        MovingPlatform_Create(p.name)
        Platform_SetProperty("Dimensions", p.x, p.y, p.w, p.h)
        Platform_SetProperty("Animation", p.animation)
        Platform_SetProperty("RenderScript", PlatformDrawScript)
        for _, node in ipairs(p.nodes) do MovingPlatform_AddNode(node.x, node.y) end
        DL_PopActiveEntity()
    end
end

local function PlaceCharacters(layout)
    for _, npc in ipairs(layout.npcs) do
        local script = ScriptFolder .. "Dialogue/" .. npc.dialogue .. ".lua"
        if not FileExists(script) then ReportMapError("no dialogue script " .. script) end
        NPC_Spawn(npc.name, npc.x, npc.y, npc.checkpoint, npc.before, npc.after)
        NPC_SetProperty("Dialogue", script)
        DL_PopActiveEntity()
    end
end

-- Places everything of the map's layout and sets the level's start, music,
-- camera and next map. Returns the layout (nil when it is missing).
function PlaceLevel(name)
    local layout = LoadLayout(name)
    if not layout then return nil end
    HintsShown = {}
    for _, lock in ipairs(MapLocks) do Player_RemControlLock(lock) end
    if IsStoryLevel(name) then Story.current = name end

    MapM_SetPlayerStart(layout.start.x, layout.start.y, 0)
    MapM_SetMusic(layout.music or "NULL")
    -- A beaten boss ends its level through the tally, like a goal post.
    if HasBoss(layout) then
        MapM_SetNextLevel("TallyScreen")
    elseif layout.next then
        MapM_SetNextLevel(layout.next)
    end
    if layout.bounds then
        local b = layout.bounds
        Camera_SetProperty("Boundaries", b[1], b[2], b[3], b[4])
    end
    PlaceBackground(layout.backgrounds)

    -- The enemy switches are process-wide and act on enemies made later.
    Skitterling_SetBatFlag(layout.bats)
    Spider_SetDiamondFlag(layout.diamonds)
    for _, spawn in ipairs(layout.spawns) do
        Create_SpawnPoint(spawn.name, spawn.x, spawn.y, spawn.kind)
    end

    PlacePlatforms(layout)
    for i, trigger in ipairs(layout.triggers) do
        PlaceZone(trigger.name, trigger, ScriptFolder .. "Zones/" .. trigger.purpose .. ".lua")
    end
    for i, pit in ipairs(layout.pits) do PlaceZone("Pit" .. i, pit, "DEATHPIT") end
    for i, thorns in ipairs(layout.hazards) do PlaceZone("Thorns" .. i, thorns, "DEATHPIT") end
    for i, water in ipairs(layout.water) do
        Create_WaterZone("Water" .. i, water.x, water.y, water.w, water.h)
    end
    PlaceCharacters(layout)
    for i, exit in ipairs(layout.exits) do
        -- Just before a story level's exit, so the level counts as finished
        -- before the level end stops the world.
        if IsStoryLevel(name) then
            PlaceZone("Finish" .. i, { x = exit.x - 12, y = exit.y, w = 12, h = exit.h }, FinishScript)
        end
        Create_WarpZone("Exit" .. i, exit.x, exit.y, exit.w, exit.h, "NEXT")
    end
    for _, warp in ipairs(layout.warps) do
        Create_WarpZone(warp.name, warp.x, warp.y, warp.w, warp.h, warp.target)
    end
    if layout.goal then
        GoalPost_Spawn("GoalPost", layout.goal.x, layout.goal.y, layout.goal.animation)
    end
    return layout
end
