Say(
    {
        "Tova: The reeds crumble under your feet, and the",
        "ferry takes its time. Patience, Pellu!",
    }
)
