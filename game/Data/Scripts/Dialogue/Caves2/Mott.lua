Say(
    {
        "Mott: The diamond spiders are quick. Up the ledges",
        "before they crumble, and the thorns can't reach you.",
    }
)
