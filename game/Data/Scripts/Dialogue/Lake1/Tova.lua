Say(
    {
        "Tova: Welcome to the lake! The water's deep here,",
        "so hop from stone to stone and don't fall in.",
    }
)
