#!/usr/bin/python3
"""Runs the whole game on an X server of its own, kills that server under the
running game (as when the virtual server of scripts/play ends first) and
checks that the game ends cleanly: exit code 1, a line saying why, no crash
and no sanitizer report. Once with SIGTERM (the server shuts down) and once
with SIGKILL (the connection just breaks).

Usage: lose_display.py GAME_BINARY GAME_DATA_DIR
"""
import os
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from close_window import TITLE, find_window, sanitizer_env  # noqa: E402
from Xlib import X, display  # noqa: E402

MESSAGE = "X connection to :%s broken (its X server ended or the link failed); the game ends."


def start_server():
    """An Xvfb on a display number it picks itself; returns it and the number."""
    read_end, write_end = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-nolisten", "tcp",
                               "-screen", "0", "1280x1024x24"],
                              pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end) as numbers:
        number = numbers.readline().strip()
    if not number:
        server.kill()
        sys.exit("Xvfb did not start")
    return server, number


def lose_display(binary, data_dir, how):
    server, number = start_server()
    env = dict(os.environ, DISPLAY=":" + number, ALSOFT_DRIVERS="null")
    env.pop("XAUTHORITY", None)
    env.update(sanitizer_env(binary))
    fd, log_path = tempfile.mkstemp(prefix="pellu-game-", suffix=".log")
    with os.fdopen(fd, "w") as out:
        game = subprocess.Popen([binary], cwd=data_dir, stderr=out, stdout=subprocess.DEVNULL, env=env)
    log = open(log_path)
    os.unlink(log_path)

    def text():
        log.seek(0)
        return log.read()

    def fail(why):
        game.kill()
        server.kill()
        game.wait()
        server.wait()
        sys.exit("%s: %s\n%s" % (how, why, text()))

    deadline = time.time() + 120
    while "[Post Process] Completed" not in text():
        if game.poll() is not None or time.time() > deadline:
            fail("start-up did not complete")
        time.sleep(0.2)
    # The main loop runs once its first frames reach the window: something
    # other than black shows there.
    disp = display.Display(":" + number)
    shown = False
    while not shown:
        if game.poll() is not None or time.time() > deadline:
            disp.close()
            fail("no frame reached the window")
        window = find_window(disp, TITLE, game.pid)
        if window:
            geometry = window.get_geometry()
            image = window.get_image(0, 0, geometry.width, geometry.height, X.ZPixmap, 0xFFFFFF)
            shown = any(image.data)
        if not shown:
            time.sleep(0.2)
    disp.close()
    server.send_signal(how)
    server.wait()

    try:
        code = game.wait(timeout=60)
    except subprocess.TimeoutExpired:
        fail("the game did not end after its X server went")
    if code < 0:
        fail("the game died of signal %d" % -code)
    if code != 1:
        fail("the game exited with %d, not 1" % code)
    wanted = MESSAGE % number
    log_text = text()
    if log_text.count(wanted + "\n") != 1:
        fail("the line %r is not there exactly once" % wanted)
    for wrong in ("AddressSanitizer", "LeakSanitizer", "runtime error", "Segmentation"):
        if wrong in log_text:
            fail("the log reports %r" % wrong)


def main():
    binary, data_dir = os.path.abspath(sys.argv[1]), sys.argv[2]
    for how in (signal.SIGTERM, signal.SIGKILL):
        lose_display(binary, data_dir, how)
    print("the game ended cleanly both times its X server went")


if __name__ == "__main__":
    main()
