#!/usr/bin/python3
"""Starts the game, closes its window as a window manager would (a
WM_DELETE_WINDOW client message) and checks that it shut down cleanly.

Usage: close_window.py GAME_BINARY GAME_DATA_DIR
"""
import os
import subprocess
import sys
import tempfile
import time

from Xlib import X, display, protocol

TITLE = "Pellu: Marrowquist"


def find_window(disp, title, pid=None):
    """The window with this title; with a pid, only that process's window
    (test programs open windows of the same title at the same time)."""
    net_wm_name = disp.intern_atom("_NET_WM_NAME")
    net_wm_pid = disp.intern_atom("_NET_WM_PID")

    def title_of(win):
        # Allegro sets the UTF-8 title; older toolkits only WM_NAME.
        prop = win.get_full_property(net_wm_name, 0)
        if prop and prop.value:
            value = prop.value
            return value.decode("utf-8", "replace") if isinstance(value, bytes) else str(value)
        return win.get_wm_name()

    def owned(win):
        if pid is None:
            return True
        prop = win.get_full_property(net_wm_pid, 0)
        return bool(prop and prop.value and prop.value[0] == pid)

    def walk(win):
        try:
            if title_of(win) == title and owned(win):
                return win
            for child in win.query_tree().children:
                found = walk(child)
                if found:
                    return found
        except Exception:
            return None
        return None
    return walk(disp.screen().root)


def sanitizer_preload(binary):
    """A sanitized game keeps Mesa's software driver loaded to the end, so
    that the leak checker can name (and so suppress) the driver's own
    leftovers."""
    out = subprocess.run(["ldd", binary], capture_output=True, text=True).stdout
    asan = [line.split("=>")[1].split()[0] for line in out.splitlines() if "libasan" in line and "=>" in line]
    driver = "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"
    if asan and os.path.exists(driver):
        return asan[0] + " " + driver
    return None


def main():
    binary, data_dir = os.path.abspath(sys.argv[1]), sys.argv[2]
    env = dict(os.environ)
    preload = sanitizer_preload(binary)
    if preload:
        env["LD_PRELOAD"] = preload
    log = tempfile.TemporaryFile(mode="w+")
    game = subprocess.Popen([binary], cwd=data_dir, stderr=log, stdout=subprocess.DEVNULL, env=env)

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
        sys.exit("no window titled %r appeared\n%s" % (TITLE, log.read()))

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
        game.kill()
        sys.exit("the game did not exit after the close request")
    log.seek(0)
    text = log.read()
    sys.stderr.write(text)
    if code != 0:
        sys.exit("the game exited with code %d" % code)
    for line in ("[Post Process] Begin.\n", "[Post Process] Completed\n", "Shifting gears.\n"):
        if line not in text:
            sys.exit("missing start-up line %r" % line)
    print("the game closed cleanly")


if __name__ == "__main__":
    main()
