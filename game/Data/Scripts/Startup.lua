-- Runs once every manager exists: resources and variables are set up here.
table.insert(BootOrder, "Data/Scripts/Startup.lua")

SetNumberVar("Root/Vars/Game/All/LevelsPlayed", 0)
Debug_ForcePrint("[Startup] " .. table.concat(BootOrder, ", ") .. "\n")
