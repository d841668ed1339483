#!/usr/bin/python3
"""Runs the game as scripts/play does on a machine without a display, on a
virtual X server of its own (scripts/virtual-x), and sends SIGINT to the
whole process group, as Ctrl+C in a terminal does. The game must shut down
normally while its X server still stands and tell the interruption in its
exit code: its own exit code 130 (returned by main after the shutdown, not
a death by the signal), the line saying why, no broken X connection, no
sanitizer report; afterwards neither the X server nor its temporary folder
is left. Once more with SIGTERM to the group (exit code 143).

Usage: interrupt_play.py GAME_BINARY GAME_DATA_DIR
"""
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from close_window import sanitizer_env  # noqa: E402

VIRTUAL_X = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "virtual-x")


def run_as_command(status_file, command):
    """The command that virtual-x runs: the game, whose own exit status
    (negative for a death by a signal) goes into the file. The signals of
    the group are the game's to answer; this one only waits for it."""
    for sig in (signal.SIGINT, signal.SIGTERM):
        signal.signal(sig, lambda number, frame: None)
    game = subprocess.Popen(command)
    code = game.wait()
    with open(status_file, "w") as out:
        out.write("%d\n" % code)
    sys.exit(code if code >= 0 else 128 - code)


def processes_naming(text):
    """The ids of the processes whose command line holds the text."""
    found = []
    for pid in os.listdir("/proc"):
        if not pid.isdigit():
            continue
        try:
            with open("/proc/%s/cmdline" % pid, "rb") as f:
                if text.encode() in f.read():
                    found.append(int(pid))
        except OSError:
            pass
    return found


def interrupt(binary, data_dir, how):
    scratch = tempfile.mkdtemp(prefix="pellu-interrupt-")
    # The folder virtual-x makes for the server's key goes in here, so what
    # is left of it and the server (whose command line names it) is ours.
    temp = os.path.join(scratch, "tmp")
    os.mkdir(temp)
    status_file = os.path.join(scratch, "status")
    env = dict(os.environ, TMPDIR=temp, ALSOFT_DRIVERS="null")
    env.pop("DISPLAY", None)
    env.pop("XAUTHORITY", None)
    # Only the game: the X server runs without the sanitizer's settings.
    game = ["env"] + ["%s=%s" % pair for pair in sanitizer_env(binary).items()] + [binary]
    command = [VIRTUAL_X, sys.executable, os.path.abspath(__file__), "--as-command", status_file, "--"] + game
    fd, log_path = tempfile.mkstemp(prefix="pellu-game-", suffix=".log", dir=scratch)
    with os.fdopen(fd, "w") as out:
        # A group of its own, as the terminal's foreground job.
        play = subprocess.Popen(command, cwd=data_dir, stderr=out, stdout=subprocess.DEVNULL, env=env,
                                start_new_session=True)
    log = open(log_path)
    name = signal.Signals(how).name

    def text():
        log.seek(0)
        return log.read()

    def fail(why):
        if play.poll() is None:
            os.killpg(play.pid, signal.SIGKILL)
            play.wait()
        for pid in processes_naming(temp):
            os.kill(pid, signal.SIGKILL)
        report = text()
        shutil.rmtree(scratch, ignore_errors=True)
        sys.exit("%s: %s\n%s" % (name, why, report))

    # Once start-up has finished the game answers the signal; the loop may
    # or may not have run yet.
    deadline = time.time() + 300
    while "[Post Process] Completed" not in text():
        if play.poll() is not None or time.time() > deadline:
            fail("start-up did not complete")
        time.sleep(0.2)
    if not any("Xvfb" in open("/proc/%d/cmdline" % pid).read() for pid in processes_naming(temp)):
        fail("no virtual X server runs for the game")
    os.killpg(play.pid, how)

    try:
        code = play.wait(timeout=120)
    except subprocess.TimeoutExpired:
        fail("the game did not end after %s" % name)
    log_text = text()
    wanted = 128 + how
    if code != wanted:
        fail("virtual-x exited with %d, not %d" % (code, wanted))
    try:
        with open(status_file) as f:
            game_code = int(f.read())
    except (OSError, ValueError):
        fail("the game's own exit status was not recorded")
    if game_code != wanted:
        fail("the game itself ended with %d, not %d (negative: killed by that signal)" % (game_code, wanted))
    line = "%s received; the game shuts down.\n" % name
    if log_text.count(line) != 1:
        fail("the line %r is not there exactly once" % line)
    for wrong in ("X connection to", "AddressSanitizer", "LeakSanitizer", "runtime error", "Segmentation"):
        if wrong in log_text:
            fail("the log reports %r" % wrong)
    if processes_naming(temp):
        fail("the virtual X server is still running")
    if os.listdir(temp):
        fail("virtual-x left %s behind" % os.listdir(temp))
    log.close()
    shutil.rmtree(scratch, ignore_errors=True)


def main():
    if len(sys.argv) > 3 and sys.argv[1] == "--as-command" and sys.argv[3] == "--":
        run_as_command(sys.argv[2], sys.argv[4:])
    binary, data_dir = os.path.abspath(sys.argv[1]), sys.argv[2]
    for how in (signal.SIGINT, signal.SIGTERM):
        interrupt(binary, data_dir, how)
    print("the game shut down normally on SIGINT and SIGTERM, before its virtual X server")


if __name__ == "__main__":
    main()
