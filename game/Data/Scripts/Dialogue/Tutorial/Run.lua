Say(
    {
        "Hedda: Morning, Pellu! First day on the round?",
        "The arrow keys carry you left and right.",
        "Z jumps, and the longer you hold it, the higher.",
    },
    {
        "There's a gap in the path just ahead.",
        "Take a run at it and jump!",
    }
)
