Say(
    {
        "Squeak: Got letters? Press X to throw one.",
        "A letter knocks over anything it hits, even a frog",
        "too grumpy to stomp. The big beasts take a few.",
    }
)
