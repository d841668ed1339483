HintOnce("TalkHint", "Walk up to a friend and press Z to talk.")
