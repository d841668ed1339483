-- Read from the disk at every start, after the controls and the options
-- exist and before the window opens.
table.insert(BootOrder, "Configuration.lua")

OM_SetOption("WinSizeX", 960)
OM_SetOption("WinSizeY", 720)
OM_SetOption("MusicVolume", Clamp(75, 0, 100))
OM_DefineOption("ShowHitboxes", "B", false)
OM_DefineOption("HasteRate", "N", 0.25)

-- Space jumps and accepts as well as Z.
CM_Rebind("Jump", "KEY_Z", "KEY_SPACE")
CM_Rebind("Accept", "KEY_Z", "KEY_SPACE")
