-- Runs first, before the controls, the options, the display and the data
-- library exist: only the LM_ and Debug_ functions work here.
-- (A script lump file would be booted here with LM_BootTarballMode.)
GameTitle = "Pellu: Marrowquist"
BootOrder = { "Bootstrap.lua" }
