Say(
    {
        "Hedda: You're a natural! The round starts at the",
        "bubbles past this field: jump into one to go.",
        "New bubbles open as you finish the old rounds.",
    },
    {
        "Good luck out there, Pellu!",
    }
)
-- Everyone on the field cheers Pellu off.
QueueEvent("MakeNPCsHappy")
