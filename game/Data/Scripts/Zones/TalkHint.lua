HintOnce("TalkHint", "Stand right over a friend and press Z to talk. Beside one, Z jumps.")
