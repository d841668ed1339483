#!/usr/bin/python3
"""Starts the game where no audio device can be opened: it must print the
audio start-up message, run silently and close cleanly. With "-blockaudio"
it must not try to open a device at all, so the message must not appear.

Usage: no_audio_device.py GAME_BINARY GAME_DATA_DIR
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "core"))
from close_window import run_and_close  # noqa: E402

MESSAGE = "AudioManager:  Error booting sound system!\n"

# Every backend Allegro and OpenAL could reach is pointed at nothing.
NO_DEVICE = {
    "ALSOFT_DRIVERS": "no-such-driver",
    "PULSE_SERVER": "unix:/nonexistent/pulse/native",
    "ALSA_CONFIG_PATH": "/nonexistent/alsa.conf",
}


def main():
    binary, data_dir = os.path.abspath(sys.argv[1]), sys.argv[2]
    text = run_and_close(binary, data_dir, [], NO_DEVICE)
    if text.count(MESSAGE) != 1:
        sys.exit("the audio start-up message was not printed once")
    text = run_and_close(binary, data_dir, ["-blockaudio"], NO_DEVICE)
    if MESSAGE in text:
        sys.exit("-blockaudio still tried to open an audio device")
    print("without an audio device the game ran silently and closed cleanly")


if __name__ == "__main__":
    main()
