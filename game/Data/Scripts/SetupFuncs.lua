-- Helpers for the scripts that run later. Nothing but Lua and the LM_
-- functions exists yet.
table.insert(BootOrder, "Data/Scripts/SetupFuncs.lua")

-- Keeps a number between two bounds.
function Clamp(value, lo, hi)
    if value < lo then return lo end
    if value > hi then return hi end
    return value
end

-- Stores a number as a script variable, making its path first.
function SetNumberVar(path, value)
    VM_SetVar(path, "N", value)
end

-- Reads a number variable, or the fallback when it was never set.
function GetNumberVar(path, fallback)
    if VM_Exists(path) then return VM_GetVar(path, "N") end
    return fallback
end
