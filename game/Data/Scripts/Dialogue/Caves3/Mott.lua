Say(
    {
        "Mott: This gallery runs a long way under the hills.",
        "The raft will carry you over the dark water.",
    }
)
