Say(
    {
        "Mott: This gallery runs a long way under the hills.",
        "The raft will carry you over the dark water.",
    },
    {
        "Past the mailbox is the giant spider's room. It",
        "crawls all over it, the ceiling too. When it drops,",
        "get out from under it! I'll wait for you out here.",
    }
)
