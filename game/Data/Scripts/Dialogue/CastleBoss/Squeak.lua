Say(
    {
        "Squeak: The gloomwing! It was a friendly owl once.",
        "Seven letters should break its spell. Funny thing:",
        "the moment it saw you it filled your bag. Maybe a",
        "part of it still wants to be saved.",
    }
)
