Say(
    {
        "Hedda: The old logs up the hill won't hold you long.",
        "Step lightly and keep moving!",
    }
)
