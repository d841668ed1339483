set = (set or 0) + 1
