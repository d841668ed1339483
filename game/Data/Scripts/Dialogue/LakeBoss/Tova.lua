Say(
    {
        "Tova: Something big lives in this pool. It breathes",
        "fire when it comes up, so stay out of its way and",
        "throw letters while it's out of the water.",
    }
)
