-- Calls every script function the engine registered with every argument
-- list below, each list twice in a row, once with no active object and once
-- with each kind of object below made active. Each call runs under pcall: a
-- script function must never raise a Lua error. Crashes, undefined behaviour
-- and leaks are the sanitizers' to catch.
--
-- Runs as a start-up script. Whoever runs it sets SweepStandardNames (the
-- names of the standard library's globals) first, and afterwards reads
-- SweepDone, SweepSwept (the names called, in order), SweepExcluded and
-- SweepErrors.

local ANIM = "Root/Sweep/All/All/Anim"
local VAR = "Root/Sweep/All/All/Var"
local FOLDER = "Data/Scripts/"

-- Functions left out of the sweep, each with its reason. Keep it short:
-- the sweep runs in a scratch folder, so files written land there.
local excluded = {
}
SweepExcluded = excluded

local nan, inf = 0 / 0, math.huge
local long = string.rep("x", 100000)
local fn = function() end

local argumentLists = {
    { n = 0 },
    { n = 1, nil },
    { n = 1, true },
    { n = 1, false },
    { n = 1, 0 },
    { n = 1, -1 },
    { n = 1, nan },
    { n = 1, inf },
    { n = 1, -inf },
    { n = 1, 1e308 },
    { n = 1, long },
    { n = 1, ANIM },
    { n = 1, FOLDER },
    { n = 1, {} },
    { n = 1, fn },
    -- Script text is never a format.
    { n = 1, "%s%s%n%p" },
    { n = 2, "N", 1e308 },
    { n = 2, FOLDER, true },
    { n = 2, "ALL", false },
    { n = 2, "TotalFrames", -1 },
    { n = 2, 2147483647, -2147483648 },
    { n = 3, ANIM, "S", nan },
    { n = 3, "Frame", 0, ANIM },
    { n = 4, "Frame", 0, ANIM, -inf },
    { n = 4, "Sweep", "AsMusic", "AsStream", FOLDER },
    { n = 5, "Frame", 1, ANIM, nan, true },
    { n = 8, "S", nil, {}, fn, -inf, FOLDER, false, long },
}

-- What is active during a call. Each entry makes its object active again
-- before every call, since calls may clear, replace or destroy it.
local function activeType()
    if not DL_ActiveIsValid() then return nil end
    return DL_GetActiveObjectType()
end

local activeObjects = {
    { "no active object", function() DL_ClearActiveEntity() end },
    { "an animation", function()
        DL_AddPath(ANIM)
        DL_SetActiveObject(ANIM)
        if activeType() ~= 101 then
            -- Gone, or something else was stored in front of it.
            while VM_Exists(ANIM) do DL_Purge(ANIM, false) end
            Anim_Create(ANIM)
            DL_PopActiveEntity()
            DL_SetActiveObject(ANIM)
        end
    end },
    { "a script variable", function()
        DL_AddPath(VAR)
        VM_SetVar(VAR, "N", 1)
        DL_SetActiveObject(VAR)
    end },
    -- Events, made active without growing the stack or the pointer index.
    { "a dialogue action", function()
        SEQ_PushEvent("Sweep", "DialogueAction")
        local i = DL_IndexDLObject()
        DL_PopActiveEntity()
        DL_PushIndexedObject(i)
        DL_ClearPointerIndex()
    end },
    { "a manual execute", function()
        SEQ_PushEvent("Sweep", "ManualExecute")
        local i = DL_IndexDLObject()
        DL_PopActiveEntity()
        DL_PushIndexedObject(i)
        DL_ClearPointerIndex()
    end },
    -- Level entities all have the type code 0; the actor families look at
    -- their classes.
    { "a moving platform", function()
        DL_ClearActiveEntity()
        if not EM_Exists("SweepPlatform") then
            MovingPlatform_Create("SweepPlatform")
            DL_PopActiveEntity()
        end
        EM_PushEntity("SweepPlatform")
    end },
    { "a zone trigger", function()
        DL_ClearActiveEntity()
        if not EM_Exists("SweepZone") then
            ZoneTrigger_Create("SweepZone", 0, 0, 1, 1, "DEATHPIT")
            DL_PopActiveEntity()
        end
        EM_PushEntity("SweepZone")
    end },
}

local function describe(list)
    local parts = {}
    for i = 1, list.n do
        local v = list[i]
        if type(v) == "string" and #v > 40 then v = "<" .. #v .. " characters>" end
        parts[i] = type(v) == "string" and string.format("%q", v) or tostring(v)
    end
    return table.concat(parts, ", ")
end

local standard = {}
for _, name in ipairs(SweepStandardNames or {}) do standard[name] = true end

local names = {}
for name, value in pairs(_G) do
    if type(value) == "function" and debug.getinfo(value, "S").what == "C"
        and not standard[name] and not excluded[name] then
        names[#names + 1] = name
    end
end
table.sort(names)

-- Two passes, so that each function also meets what the functions after it
-- left behind (macros defined, listings opened, audio registered).
SweepSwept = {}
SweepErrors = {}
local failed = {}
for pass = 1, 2 do
    for _, name in ipairs(names) do
        local f = _G[name]
        for _, active in ipairs(activeObjects) do
            for _, list in ipairs(argumentLists) do
                for _ = 1, 2 do
                    -- Messages stay on, so that their printing is exercised too.
                    LM_SetSilenceFlag(false)
                    active[2]()
                    local ok, message = pcall(f, table.unpack(list, 1, list.n))
                    -- The first error of each function tells enough.
                    if not ok and not failed[name] then
                        failed[name] = true
                        SweepErrors[#SweepErrors + 1] = string.format("%s(%s) with %s, pass %i: %s", name,
                            describe(list), active[1], pass, tostring(message))
                    end
                end
            end
        end
        if pass == 1 then SweepSwept[#SweepSwept + 1] = name end
    end
end
SweepDone = true
