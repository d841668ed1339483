#!/usr/bin/python3
"""Stops the whole game with one signal where its main loop cannot take the
request: the game must still end, a few seconds later, with the line saying
it ends without the normal shutdown and its own exit code 128 plus the
signal (not a death by the signal). Four ways to be stuck, each on a copy of
the real game (with its built data) on an X server of the test's own:

  - Configuration.lua never returns (SIGTERM);
  - -redirect names a FIFO that no one reads: the game waits in its open
    (SIGTERM);
  - the map script that New Game starts never returns: Z is pressed on the
    title menu through XTest (SIGINT);
  - Configuration.lua never returns and the error stream is a pipe that is
    full and that no one reads: the end must not wait to write its line
    (SIGINT).

The normal shutdown, where the loop takes the request, is GameInterrupted's.

Usage: interrupt_stuck.py GAME_BINARY GAME_SOURCE_DIR VLFMAKE GAME_DATA_DIR
"""
import errno
import fcntl
import os
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from close_window import TITLE, find_window, sanitizer_env  # noqa: E402
from lose_display import start_server  # noqa: E402
from Xlib import X, XK, display  # noqa: E402
from Xlib.ext import xtest  # noqa: E402

SOURCE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
# Written by hand, as the game must print it.
FORCED = "%s received; the game did not stop within 5 seconds and ends without its normal shutdown.\n"
NORMAL = "%s received; the game shuts down.\n"
# The end comes 5 seconds after the signal; this allows a loaded machine.
END_WITHIN = 90
LOOP = "\nio.stderr:write(%r .. \"\\n\")\nwhile true do end\n"
CONFIGURATION_MARKER = "Configuration.lua loops for ever"
TUTORIAL_MARKER = "Tutorial.lua loops for ever"


def built_game_data(vlfmake, out):
    """The game data built from tools/assets, shared with the test
    executable's whole-game tests under the same lock; made only when stale."""
    with open(out + ".lock", "a+") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        build = subprocess.run([sys.executable, os.path.join(SOURCE, "tools", "assets", "build.py"),
                                "--vlfmake", vlfmake, "--out", out, "--work", out + "-work", "--if-stale"],
                               stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    if build.returncode != 0:
        sys.exit("the game data build failed:\n" + build.stdout)
    return out


def copy_real_game(source_game, data, folder):
    """The repository's game folder as git keeps it, and the built data
    linked in (a file changed here is unlinked first, never written through)."""
    listing = subprocess.run(["git", "-C", source_game, "ls-files", "--cached", "--others", "--exclude-standard", "."],
                             stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    if listing.returncode != 0:
        sys.exit("cannot list the game folder:\n" + listing.stdout)
    for name in listing.stdout.splitlines():
        path = os.path.join(source_game, name)
        if os.path.isfile(path):
            os.makedirs(os.path.dirname(os.path.join(folder, name)), exist_ok=True)
            shutil.copyfile(path, os.path.join(folder, name))
    subprocess.run(["cp", "-Rs", "--remove-destination", data + "/.", folder], check=True)


def replace(path, text):
    os.unlink(path)
    with open(path, "w") as out:
        out.write(text)


class Game:
    """The game running in the folder on the display, its error stream into
    a file, or into a pipe given as the write end of one."""

    def __init__(self, binary, folder, number, args=(), stderr_pipe=None):
        env = dict(os.environ, DISPLAY=":" + number, ALSOFT_DRIVERS="null")
        env.pop("XAUTHORITY", None)
        env.update(sanitizer_env(binary))
        self.log = None
        if stderr_pipe is None:
            fd, log_path = tempfile.mkstemp(prefix="pellu-game-", suffix=".log")
            with os.fdopen(fd, "w") as out:
                self.proc = subprocess.Popen([binary] + list(args), cwd=folder, stderr=out,
                                             stdout=subprocess.DEVNULL, env=env)
            self.log = open(log_path)
            os.unlink(log_path)
        else:
            self.proc = subprocess.Popen([binary] + list(args), cwd=folder, stderr=stderr_pipe,
                                         stdout=subprocess.DEVNULL, env=env)
        self.read_so_far = ""

    def text(self):
        if self.log:
            self.log.seek(0)
            self.read_so_far = self.log.read()
        return self.read_so_far


def stop_stuck(game, how, pipe_was_full=False):
    """Sends the one signal to a game that cannot take it and checks the
    end; returns what is wrong, or None."""
    name = signal.Signals(how).name
    game.proc.send_signal(how)
    try:
        code = game.proc.wait(timeout=END_WITHIN)
    except subprocess.TimeoutExpired:
        return "the game did not end within %d seconds of %s" % (END_WITHIN, name)
    if code != 128 + how:
        return "the game ended with %d, not %d (negative: killed by that signal)" % (code, 128 + how)
    if pipe_was_full:
        # The pipe was full: whatever the game wrote at the end is lost.
        return None
    text = game.text()
    if text.count(FORCED % name) != 1:
        return "the line %r is not there exactly once" % (FORCED % name)
    if NORMAL % name in text:
        return "the game says it shuts down normally"
    for wrong in ("AddressSanitizer", "LeakSanitizer", "runtime error", "Segmentation"):
        if wrong in text:
            return "the log reports %r" % wrong
    return None


def wait_for(game, condition, deadline, what):
    while not condition():
        if game.proc.poll() is not None:
            return "the game ended (%d) before %s" % (game.proc.returncode, what)
        if time.monotonic() > deadline:
            return "%s did not happen in time" % what
        time.sleep(0.1)
    return None


def configuration_loops(binary, folder, number, original):
    replace(os.path.join(folder, "Configuration.lua"), original + LOOP % CONFIGURATION_MARKER)
    game = Game(binary, folder, number)
    deadline = time.monotonic() + 300
    why = wait_for(game, lambda: CONFIGURATION_MARKER in game.text(), deadline, "Configuration.lua's loop")
    return game, why or stop_stuck(game, signal.SIGTERM)


def redirect_to_unread_fifo(binary, folder, number, scratch):
    fifo = os.path.join(scratch, "unread-fifo")
    os.mkfifo(fifo)
    game = Game(binary, folder, number, args=("-redirect", fifo))

    def waits_in_open():
        # The kernel's wait for the other end of a FIFO being opened.
        try:
            with open("/proc/%d/wchan" % game.proc.pid) as f:
                return f.read().strip() == "wait_for_partner"
        except OSError:
            return False
    deadline = time.monotonic() + 300
    why = wait_for(game, waits_in_open, deadline, "the wait in the FIFO's open")
    return game, why or stop_stuck(game, signal.SIGTERM)


def map_script_loops(binary, folder, number):
    replace(os.path.join(folder, "Data", "Scripts", "Maps", "Tutorial.lua"), LOOP % TUTORIAL_MARKER)
    game = Game(binary, folder, number)
    deadline = time.monotonic() + 300
    why = wait_for(game, lambda: "[Post Process] Completed" in game.text(), deadline, "the end of start-up")
    if why:
        return game, why
    disp = display.Display(":" + number)
    try:
        window = None

        def window_shown():
            nonlocal window
            window = find_window(disp, TITLE, game.proc.pid)
            return window is not None
        why = wait_for(game, window_shown, deadline, "the game's window")
        if why:
            return game, why
        window.set_input_focus(X.RevertToParent, X.CurrentTime)
        z = disp.keysym_to_keycode(XK.string_to_keysym("z"))
        # The game reads the keys' state once a tick and starts the story on
        # a press it sees: Z is held and let go for ever longer, until one
        # hold spans a tick of the title menu (the splash pages before it
        # pass over keys).
        hold = 0.25
        while TUTORIAL_MARKER not in game.text():
            for event in (X.KeyPress, X.KeyRelease):
                xtest.fake_input(disp, event, z)
                disp.sync()
                until = time.monotonic() + hold
                why = wait_for(game, lambda: TUTORIAL_MARKER in game.text() or time.monotonic() > until,
                               deadline, "New Game's map script")
                if why:
                    return game, why
            hold = min(hold * 2, 4.0)
    finally:
        disp.close()
    return game, stop_stuck(game, signal.SIGINT)


def configuration_loops_into_full_pipe(binary, folder, number, original):
    replace(os.path.join(folder, "Configuration.lua"), original + LOOP % CONFIGURATION_MARKER)
    read_end, write_end = os.pipe()
    game = Game(binary, folder, number, stderr_pipe=write_end)
    os.set_blocking(read_end, False)
    deadline = time.monotonic() + 300
    seen = []

    def looping():
        while select.select([read_end], [], [], 0)[0]:
            chunk = os.read(read_end, 65536)
            if not chunk:
                break
            seen.append(chunk.decode("utf-8", "replace"))
        game.read_so_far = "".join(seen)
        return CONFIGURATION_MARKER in game.read_so_far
    why = wait_for(game, looping, deadline, "Configuration.lua's loop")
    if not why:
        # Filled through an open file of our own, not waiting: the game's
        # descriptor keeps waiting as it was given.
        filler = os.open("/proc/self/fd/%d" % write_end, os.O_WRONLY | os.O_NONBLOCK)
        try:
            while True:
                os.write(filler, b"x" * 4096)
        except BlockingIOError:
            pass
        try:
            os.write(filler, b"x")
            why = "the pipe did not fill"
        except OSError as error:
            if error.errno != errno.EAGAIN:
                why = "the pipe did not fill: %s" % error
        os.close(filler)
    os.close(write_end)
    if not why:
        why = stop_stuck(game, signal.SIGINT, pipe_was_full=True)
    os.close(read_end)
    return game, why


def main():
    binary, source, vlfmake, data_out = os.path.abspath(sys.argv[1]), sys.argv[2], sys.argv[3], sys.argv[4]
    data = built_game_data(vlfmake, os.path.abspath(data_out))
    scratch = tempfile.mkdtemp(prefix="pellu-stuck-")
    folder = os.path.join(scratch, "game")
    os.mkdir(folder)
    copy_real_game(os.path.abspath(os.path.join(source, "game")), data, folder)
    with open(os.path.join(folder, "Configuration.lua")) as f:
        original = f.read()
    server, number = start_server()
    cases = [
        ("Configuration.lua never returns", lambda: configuration_loops(binary, folder, number, original)),
        ("-redirect names a FIFO no one reads", lambda: redirect_to_unread_fifo(binary, folder, number, scratch)),
        ("the map script of New Game never returns", lambda: map_script_loops(binary, folder, number)),
        ("Configuration.lua never returns, the error stream a full unread pipe",
         lambda: configuration_loops_into_full_pipe(binary, folder, number, original)),
    ]
    failures = []
    try:
        for what, run in cases:
            game, why = run()
            if game.proc.poll() is None:
                game.proc.kill()
                game.proc.wait()
            replace(os.path.join(folder, "Configuration.lua"), original)
            if why:
                failures.append("%s: %s\n%s" % (what, why, game.text()))
    finally:
        server.kill()
        server.wait()
        shutil.rmtree(scratch, ignore_errors=True)
    if failures:
        sys.exit("\n".join(failures))
    print("one signal ended the game each time its main loop could not take it")


if __name__ == "__main__":
    main()
