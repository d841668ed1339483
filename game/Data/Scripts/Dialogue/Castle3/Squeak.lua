Say(
    {
        "Squeak: The tower stair is just past this hall.",
        "Whatever sits up there has the last of the gloom.",
    }
)
