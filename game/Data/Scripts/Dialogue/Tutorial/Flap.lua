Say(
    {
        "Tova: That hill is too tall for one jump.",
        "Jump, and at the top of it press Z again to flap.",
        "Each flap takes a wing-full from the meter below;",
        "it fills again while you rest your wings.",
    }
)
