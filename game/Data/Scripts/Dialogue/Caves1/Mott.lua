Say(
    {
        "Mott: Down in the caves the bats fly in circles.",
        "And watch the ceiling: spiders drop on threads!",
    }
)
