HintOnce("FirstStretch", "The mailbox is just ahead. Touch it to finish the round!")
