Say(
    {
        "Mott: The giant spider crawls all over its room, the",
        "ceiling too. When it drops, get out from under it!",
    }
)
