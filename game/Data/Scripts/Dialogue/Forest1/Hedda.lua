Say(
    {
        "Hedda: The forest's gone strange since the gloom fell.",
        "Even the frogs are snapping at the postbirds.",
        "Keep to the path and mind the thorns.",
    }
)
