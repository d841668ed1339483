Say(
    {
        "Hedda: The timber wolf is through that doorway.",
        "Once you're in, there's no way back. Five letters",
        "should send him off. Stomp him while he hops",
        "and you may earn the letters you need.",
    }
)
