#!/usr/bin/python3
"""Starts the game, closes its window as a window manager would (a
WM_DELETE_WINDOW client message) and checks that it shut down cleanly.

Usage: close_window.py GAME_BINARY GAME_DATA_DIR

The only whole-game test that runs the game as a process of its own: every
other one steps the engine in the test executable (tests/support/GameFixture).
"""
import os
import subprocess
import sys
import tempfile
import time

from Xlib import X, display, protocol

TITLE = "Pellu: Marrowquist"


def find_window(disp, title, pid):
    net_wm_name = disp.intern_atom("_NET_WM_NAME")
    net_wm_pid = disp.intern_atom("_NET_WM_PID")

    def belongs_to_game(win):
        # Test windows elsewhere on the same X server carry the same title.
        prop = win.get_full_property(net_wm_pid, 0)
        return prop is None or not len(prop.value) or prop.value[0] == pid

    def title_of(win):
        # Allegro sets the UTF-8 title; older toolkits only WM_NAME.
        prop = win.get_full_property(net_wm_name, 0)
        if prop and prop.value:
            value = prop.value
            return value.decode("utf-8", "replace") if isinstance(value, bytes) else str(value)
        return win.get_wm_name()

    def walk(win):
        try:
            if title_of(win) == title and belongs_to_game(win):
                return win
            for child in win.query_tree().children:
                found = walk(child)
                if found:
                    return found
        except Exception:
            return None
        return None
    return walk(disp.screen().root)


def sanitizer_env(binary):
    """What a sanitized game's environment adds: Mesa's software driver
    stays loaded to the end, so that the leak checker can name (and so
    suppress) the driver's own leftovers; and the game's leaks are looked
    for at its exit whatever the test run's setting (the test script leaves
    the leak check to its shuffled runs). Nothing for a plain game."""
    out = subprocess.run(["ldd", binary], capture_output=True, text=True).stdout
    asan = [line.split("=>")[1].split()[0] for line in out.splitlines() if "libasan" in line and "=>" in line]
    driver = "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"
    if not asan or not os.path.exists(driver):
        return {}
    options = os.environ.get("ASAN_OPTIONS", "")
    return {"LD_PRELOAD": asan[0] + " " + driver,
            "ASAN_OPTIONS": (options + ":" if options else "") + "detect_leaks=1"}


def run_and_close(binary, data_dir, args=(), env_changes=None):
    """Runs the game until its start-up has finished, asks its window to
    close and returns the game's error stream; exits the test on a failure."""
    env = dict(os.environ)
    env.update(env_changes or {})
    env.update(sanitizer_env(binary))
    # The game writes through its own descriptor; the test reads through
    # another, so reading never moves the game's write position.
    fd, log_path = tempfile.mkstemp(prefix="pellu-game-", suffix=".log")
    with os.fdopen(fd, "w") as out:
        game = subprocess.Popen([binary] + list(args), cwd=data_dir, stderr=out, stdout=subprocess.DEVNULL,
                                env=env)
    log = open(log_path)
    os.unlink(log_path)

    def fail(why):
        game.kill()
        log.seek(0)
        sys.exit("%s %s\n%s" % (list(args), why, log.read()))

    disp = display.Display()
    window = None
    deadline = time.time() + 120
    while time.time() < deadline and game.poll() is None:
        window = find_window(disp, TITLE, game.pid)
        if window:
            break
        time.sleep(0.2)
    if not window:
        fail("no window titled %r appeared" % TITLE)

    # A close request that arrives before the window's events reach the
    # game's queue is lost, so wait until start-up has finished.
    while time.time() < deadline and game.poll() is None:
        log.seek(0)
        if "[Post Process] Completed" in log.read():
            break
        time.sleep(0.2)
    time.sleep(1.0)  # let the loop run a few dozen ticks
    wm_protocols = disp.intern_atom("WM_PROTOCOLS")
    wm_delete = disp.intern_atom("WM_DELETE_WINDOW")
    event = protocol.event.ClientMessage(window=window, client_type=wm_protocols,
                                         data=(32, [wm_delete, X.CurrentTime, 0, 0, 0]))
    window.send_event(event, event_mask=X.NoEventMask)
    disp.flush()

    try:
        code = game.wait(timeout=60)
    except subprocess.TimeoutExpired:
        fail("did not exit after the close request")
    log.seek(0)
    text = log.read()
    sys.stderr.write(text)
    if code != 0:
        sys.exit("%s the game exited with code %d" % (list(args), code))
    for line in ("[Post Process] Begin.\n", "[Post Process] Completed\n", "Shifting gears.\n"):
        if line not in text:
            sys.exit("%s missing start-up line %r" % (list(args), line))
    return text


def main():
    binary, data_dir = os.path.abspath(sys.argv[1]), sys.argv[2]
    run_and_close(binary, data_dir)
    print("the game closed cleanly")


if __name__ == "__main__":
    main()
