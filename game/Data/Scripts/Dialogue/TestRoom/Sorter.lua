Say(
    {
        "Squeak: Sorted and stamped. Next bag's ready!",
    }
)
