-- Helpers for the scripts that run later. Nothing but Lua and the LM_
-- functions exists yet: these only define functions.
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

-- A line in the log for data that is missing or broken, so that a wrong path
-- or a file left out of the data build is named where it is found.
DataErrors = 0
function ReportDataError(text)
    DataErrors = DataErrors + 1
    Debug_ForcePrint("[Startup] Error, " .. text .. "\n")
end

-- True when something other than a folder stands at the path (relative to
-- the game folder). The file itself is never opened: opening a named pipe
-- waits for a writer, for good, and a folder opens as if it were a file.
-- Its folder is listed instead; whatever is there is then left to the
-- engine's reader the path is handed to, which refuses anything but a
-- regular file and names it.
function FileExists(path)
    if type(path) ~= "string" then return false end
    local folder, name = path:match("^(.*/)([^/]+)$")
    if not folder then folder, name = "./", path end
    if name == "." or name == ".." then return false end
    -- The listing gives full paths, a folder's with a slash at the end.
    local tail = "/" .. name
    local found = false
    FS_Open(folder, false)
    while true do
        local entry = FS_Iterate()
        if entry == "NULL" then break end
        if entry:sub(-#tail) == tail then
            found = true
            break
        end
    end
    FS_Close()
    return found
end

-- Extracts every IMAGE lump named in the list from a lump file, each to
-- "Root/Images/" .. its lump name. wrap, when given, is the name of the
-- horizontal wrap mode the pictures are made with (background packs repeat
-- theirs); the default comes back afterwards.
function ExtractLumpImages(file, names, wrap)
    VLF_Open(file)
    if not VLF_IsFileOpen() or VLF_GetOpenPath() ~= file then
        ReportDataError("cannot open the lump file " .. file)
        return
    end
    if wrap then ALB_SetTextureProperty("Wrap S", DM_GetEnumeration(wrap)) end
    for _, name in ipairs(names) do
        local path = "Root/Images/" .. name
        DL_AddPath(path)
        DL_ExtractBitmap(name, path)
        if not VM_Exists(path) then
            ReportDataError("no picture " .. name .. " in " .. file)
        end
    end
    if wrap then ALB_SetTextureProperty("Wrap S", DM_GetEnumeration("GL_CLAMP_TO_BORDER")) end
    VLF_Close()
end

-- Makes an animation at path from pictures already in the library, each
-- shown for ticksPerFrame ticks. An animation with a missing frame is not
-- made at all, so that whatever looks it up finds nothing rather than a gap.
function AssembleAnimation(path, ticksPerFrame, frames)
    for _, frame in ipairs(frames) do
        if not VM_Exists(frame) then
            ReportDataError("animation " .. path .. " lacks its picture " .. frame)
            return
        end
    end
    if #frames == 0 then
        ReportDataError("animation " .. path .. " has no pictures")
        return
    end
    DL_AddPath(path)
    Anim_Create(path)
    Anim_SetProperty("TotalFrames", #frames)
    Anim_SetProperty("TicksPerFrame", ticksPerFrame)
    for i, frame in ipairs(frames) do
        Anim_SetProperty("Frame", i - 1, frame)
    end
    DL_PopActiveEntity()
end

-- Registers a sound effect (a sample) or a streamed music under its name;
-- loop = {start, end} in seconds makes the music repeat its body.
function RegisterSound(name, path)
    if not FileExists(path) then
        ReportDataError("sound " .. name .. ": no file " .. path)
        return
    end
    AudioManager_Register(name, "AsSound", "AsSample", path)
end

function RegisterMusic(name, path, loop)
    if not FileExists(path) then
        ReportDataError("music " .. name .. ": no file " .. path)
        return
    end
    AudioManager_Register(name, "AsMusic", "AsStream", path)
    if loop then AudioPackage_ActivateLoop(loop[1], loop[2]) end
end
