Say(
    {
        "Mott: See the Skitterlings? Land on one to stomp it.",
        "Stomp three without touching the ground in between",
        "and you'll find a letter in the bag. Every stomp",
        "after the third brings another one.",
    }
)
