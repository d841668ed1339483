-- Leaving the ending for the title: Pellu gets the controls back for the
-- next game.
Player_RemControlLock("CreditsLock")
