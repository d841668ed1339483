-- Runs once every manager exists, before the title screens, the dialogue box
-- and the HUD are made (they look their pictures up once, when made): every
-- picture, animation, sound and music of the game is loaded and registered
-- here. What to load comes from the table that the data build writes beside
-- the data (Data/Scripts/Generated/Assets.lua); anything missing is named in
-- the log with "[Startup] Error".
table.insert(BootOrder, "Data/Scripts/Startup.lua")

local manifest = "Data/Scripts/Generated/Assets.lua"
Assets = nil
if FileExists(manifest) then LM_ExecuteScript(manifest) end

if type(Assets) ~= "table" then
    ReportDataError(manifest .. " did not load: the game data is not built (scripts/makedata builds it)")
else
    -- Pictures: every IMAGE lump of the GUI, sprite and background files.
    for _, file in ipairs(Assets.lumpFiles) do
        ExtractLumpImages(file.path, file.images, file.wrap)
    end

    -- Animations made of those pictures: the player's, the checkpoint
    -- characters', the goal post's and the platforms'.
    for _, anim in ipairs(Assets.animations) do
        AssembleAnimation(anim.path, anim.ticksPerFrame, anim.frames)
    end

    -- The player's seven slots, all filled before its first frame is drawn
    -- (an empty one keeps it invisible for the rest of the run).
    for slot, path in ipairs(Assets.playerSlots) do
        Player_SetProperty("Animation", slot - 1, path)
    end

    for _, sound in ipairs(Assets.sounds) do
        RegisterSound(sound.name, sound.path)
    end
    for _, music in ipairs(Assets.music) do
        RegisterMusic(music.name, music.path, music.loop)
    end
end

Debug_ForcePrint("[Startup] " .. table.concat(BootOrder, ", ") .. "\n")
