Say(
    {
        "Squeak: Tower to tower, Pellu. Don't look down!",
    }
)
