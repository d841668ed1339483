Say(
    {
        "Hedda: Past the pond lies the wolf's den.",
        "Save your letters: stomping only dazes him.",
    }
)
