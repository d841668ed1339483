#!/usr/bin/python3
"""Starts the game where no audio device can be opened: it must print the
audio start-up message, run silently and close cleanly. With "-blockaudio"
it must not try to open a device at all, so the message must not appear.

Usage: no_audio_device.py GAME_BINARY GAME_DATA_DIR
"""
import os
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "core"))
from close_window import TITLE, find_window, sanitizer_preload  # noqa: E402

from Xlib import X, display, protocol  # noqa: E402

MESSAGE = "AudioManager:  Error booting sound system!\n"


def no_device_environment(binary):
    env = dict(os.environ)
    # Every backend Allegro and OpenAL could reach is pointed at nothing.
    env["ALSOFT_DRIVERS"] = "no-such-driver"
    env["PULSE_SERVER"] = "unix:/nonexistent/pulse/native"
    env["ALSA_CONFIG_PATH"] = "/nonexistent/alsa.conf"
    preload = sanitizer_preload(binary)
    if preload:
        env["LD_PRELOAD"] = preload
    return env


def run_and_close(binary, data_dir, args):
    log = tempfile.TemporaryFile(mode="w+")
    game = subprocess.Popen([binary] + args, cwd=data_dir, stderr=log, stdout=subprocess.DEVNULL,
                            env=no_device_environment(binary))
    disp = display.Display()
    window = None
    deadline = time.time() + 120
    while time.time() < deadline and game.poll() is None:
        window = find_window(disp, TITLE, game.pid)
        if window:
            break
        time.sleep(0.2)
    if not window:
        game.kill()
        log.seek(0)
        sys.exit("%s: no window titled %r appeared\n%s" % (args, TITLE, log.read()))

    time.sleep(1.0)  # runs a few dozen ticks without sound
    wm_protocols = disp.intern_atom("WM_PROTOCOLS")
    wm_delete = disp.intern_atom("WM_DELETE_WINDOW")
    event = protocol.event.ClientMessage(window=window, client_type=wm_protocols,
                                         data=(32, [wm_delete, X.CurrentTime, 0, 0, 0]))
    window.send_event(event, event_mask=X.NoEventMask)
    disp.flush()
    try:
        code = game.wait(timeout=60)
    except subprocess.TimeoutExpired:
        game.kill()
        sys.exit("%s: the game did not exit after the close request" % args)
    log.seek(0)
    text = log.read()
    sys.stderr.write(text)
    if code != 0:
        sys.exit("%s: the game exited with code %d" % (args, code))
    if "[Post Process] Completed\n" not in text:
        sys.exit("%s: start-up did not complete" % args)
    return text


def main():
    binary, data_dir = os.path.abspath(sys.argv[1]), sys.argv[2]
    text = run_and_close(binary, data_dir, [])
    if text.count(MESSAGE) != 1:
        sys.exit("the audio start-up message was not printed once")
    text = run_and_close(binary, data_dir, ["-blockaudio"])
    if MESSAGE in text:
        sys.exit("-blockaudio still tried to open an audio device")
    print("without an audio device the game ran silently and closed cleanly")


if __name__ == "__main__":
    main()
