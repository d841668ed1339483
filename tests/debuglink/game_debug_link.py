#!/usr/bin/python3
"""Runs the whole game with "-veskobeats" twice under X: once against a peer of
our own listening on the debug link's port (request, identification both
ways, close; the game runs on), once with nothing listening (the refusal is
reported); each time the window is then closed and the game must exit with 0.

Usage: game_debug_link.py GAME_BINARY GAME_DATA_DIR

Every wait is bounded: socket calls carry time-outs, and the game's error
stream is read line by line from a pipe.
"""
import os
import queue
import socket
import struct
import subprocess
import sys
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "engine"))
from close_window import TITLE, find_window, sanitizer_env  # noqa: E402
from Xlib import X, display, protocol  # noqa: E402

PORT = 6012
CODE_NAME = b"PelluMarrowqst"
REPORT = 4


class Game:
    def __init__(self, binary, data_dir, args):
        env = dict(os.environ, **sanitizer_env(binary))
        self.args = args
        self.proc = subprocess.Popen([binary] + args, cwd=data_dir, stderr=subprocess.PIPE,
                                     stdout=subprocess.DEVNULL, env=env)
        self.lines = queue.Queue()
        self.text = []
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()

    def _read(self):
        for raw in self.proc.stderr:
            line = raw.decode("utf-8", "replace")
            self.text.append(line)
            self.lines.put(line)
        self.lines.put(None)

    def fail(self, why):
        self.proc.kill()
        self.reader.join(10)
        sys.exit("%s %s\n%s" % (self.args, why, "".join(self.text)))

    def wait_for(self, wanted, timeout=120):
        """Waits for a line of the error stream, leading blanks aside."""
        deadline = time.monotonic() + timeout
        while True:
            remaining = deadline - time.monotonic()
            try:
                line = self.lines.get(timeout=max(remaining, 0.001))
            except queue.Empty:
                self.fail("no line %r in time" % wanted)
            if line is None:
                self.fail("exited before printing %r" % wanted)
            if line.strip() == wanted.strip():
                return

    def close_and_finish(self):
        """Closes the window as a window manager would; returns the whole
        error stream once the game has exited with 0."""
        disp = display.Display()
        # The title reaches the X server when the game next flushes its
        # connection, at its first frame at the latest, which may come after
        # the lines waited for: the plain build prints them that fast.
        window = None
        deadline = time.monotonic() + 60
        while time.monotonic() < deadline and self.proc.poll() is None:
            window = find_window(disp, TITLE, self.proc.pid)
            if window:
                break
            time.sleep(0.2)
        if not window:
            self.fail("no window titled %r" % TITLE)
        wm_protocols = disp.intern_atom("WM_PROTOCOLS")
        wm_delete = disp.intern_atom("WM_DELETE_WINDOW")
        event = protocol.event.ClientMessage(window=window, client_type=wm_protocols,
                                             data=(32, [wm_delete, X.CurrentTime, 0, 0, 0]))
        window.send_event(event, event_mask=X.NoEventMask)
        disp.flush()
        try:
            code = self.proc.wait(timeout=60)
        except subprocess.TimeoutExpired:
            self.fail("did not exit after the close request")
        self.reader.join(10)
        text = "".join(self.text)
        sys.stderr.write(text)
        if code != 0:
            sys.exit("%s the game exited with code %d" % (self.args, code))
        return text


def frame(kind, contents):
    return struct.pack("<iH", len(contents) + 6, kind) + contents


def read_exact(conn, n):
    data = b""
    while len(data) < n:
        chunk = conn.recv(n - len(data))
        if not chunk:
            raise ConnectionError("the game closed the link")
        data += chunk
    return data


def next_packet(conn):
    """The next packet that is not an entity report."""
    while True:
        length, kind = struct.unpack("<iH", read_exact(conn, 6))
        if not 6 <= length <= 264:
            raise ValueError("packet length %d" % length)
        contents = read_exact(conn, length - 6)
        if kind != REPORT:
            return length, kind, contents


def with_peer(binary, data_dir):
    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    listener.bind(("127.0.0.1", PORT))
    listener.listen(1)
    listener.settimeout(120)
    game = Game(binary, data_dir, ["-veskobeats"])
    try:
        conn, _ = listener.accept()
    except socket.timeout:
        game.fail("never connected")
    listener.close()
    conn.settimeout(30)
    try:
        length, kind, contents = next_packet(conn)
        if (length, kind) != (26, 2):
            game.fail("first packet %r, not an identification request" % ((length, kind, contents),))
        conn.sendall(frame(2, b"Identify yourself"))
        length, kind, contents = next_packet(conn)
        while kind == 2:  # a request that crossed ours
            length, kind, contents = next_packet(conn)
        if (length, kind, contents) != (20, 3, CODE_NAME):
            game.fail("answer %r, not the code name" % ((length, kind, contents),))
        conn.sendall(frame(3, b"VeskoBeats"))
    except (OSError, ValueError) as error:
        game.fail("link failed: %s" % error)
    game.wait_for("Connecter has identified itself as VeskoBeats\n")
    # Our side ends first, so the game reads an orderly close even if a
    # packet of its own is still unread here.
    conn.shutdown(socket.SHUT_WR)
    game.wait_for("VeskoSocket:  The remote client closed the connection.\n")
    conn.close()
    text = game.close_and_finish()
    for line in ("Socket is connecting...\n", "Client connected to server!\n", "Sent identification packet request\n"):
        if line not in text:
            sys.exit("with a peer: missing line %r" % line)


def without_peer(binary, data_dir):
    probe = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    probe.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    try:
        probe.bind(("127.0.0.1", PORT))
    except OSError as error:
        sys.exit("port %d is taken by something else: %s" % (PORT, error))
    probe.close()
    game = Game(binary, data_dir, ["-veskobeats"])
    game.wait_for("Socket is connecting...\n")
    game.wait_for("VeskoSocket:  Error when connecting.\n")
    game.wait_for("-Last Winsock error was 111\n")
    game.close_and_finish()


def main():
    binary, data_dir = os.path.abspath(sys.argv[1]), sys.argv[2]
    with_peer(binary, data_dir)
    without_peer(binary, data_dir)
    print("the debug link connected, identified both ways and closed; a refused link was reported")


if __name__ == "__main__":
    main()
