Say(
    {
        "Squeak: The castle! The gloom started up in the tower.",
        "Mind the thorn traps along the ramparts.",
    }
)
