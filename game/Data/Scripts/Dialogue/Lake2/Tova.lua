Say(
    {
        "Tova: The bank is high above us. The little",
        "platforms go all the way up, if you flap well.",
    }
)
