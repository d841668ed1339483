Say(
    {
        "Hedda: Past the pond lies the wolf's den.",
        "Stomping only dazes him; it takes letters. Bounce along",
        "the Skitterlings past the thorns to fill your bag!",
    }
)
