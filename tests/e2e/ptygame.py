"""The real game in a pseudo-terminal that this script holds itself, for what tmux cannot do:
type faster than the game reads, read the game's output slowly or not at all, hand the game a
terminal left non-blocking, and look at the game's memory in /proc.

    game = PtyGame(binary, directory, env={"LINES": "10000"}, nonblocking=False)
    game.wait_for(b"Press ENTER to continue")   # in the output since the last mark()
    game.send(b"\r")
    game.peak_kib()                             # VmHWM of the game's process
    game.finish()                               # waits for the end, returns the exit status

The screen is not emulated: waits look for the text in the bytes the game sent, which the
painter writes as one run where a line of text is new on the screen.
"""

import fcntl
import os
import pty
import select
import struct
import termios
import time


class PtyGame:
    def __init__(self, binary, directory, args=(), env=None, nonblocking=False, rows=25, cols=80):
        self.output = bytearray()
        self.since = 0  # where mark() put the start of what waits look at
        environment = dict(os.environ)
        environment.update({"TERM": "xterm-256color", "LC_ALL": "C.UTF-8"})
        environment.pop("LINES", None)
        environment.pop("COLUMNS", None)
        environment.update(env or {})
        pid, fd = pty.fork()
        if pid == 0:
            os.chdir(directory)
            if nonblocking:
                # As another program may leave it: the terminal's file itself non-blocking.
                fcntl.fcntl(1, fcntl.F_SETFL, fcntl.fcntl(1, fcntl.F_GETFL) | os.O_NONBLOCK)
            fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", rows, cols, 0, 0))
            os.execve(binary, [binary, "--dir", ".", "--mute", *args], environment)
        self.pid, self.fd = pid, fd
        self.status = None
        os.set_blocking(fd, False)
        self.started = time.monotonic()

    # ---- output ----
    def pump(self, seconds=0.0):
        """Reads what the game sent for `seconds` (0: what is there now). False once it ended."""
        deadline = time.monotonic() + seconds
        while True:
            left = max(0.0, deadline - time.monotonic())
            ready, _, _ = select.select([self.fd], [], [], left)
            if ready and not self._read():
                return False
            if time.monotonic() >= deadline and not ready:
                return True

    def _read(self):
        try:
            chunk = os.read(self.fd, 65536)
        except BlockingIOError:
            return True
        except OSError:
            return False
        if not chunk:
            return False
        self.output += chunk
        return True

    def mark(self):
        self.since = len(self.output)

    def wait_for(self, text, seconds=10.0):
        """Seconds until `text` came after the mark; raises after `seconds`."""
        start = time.monotonic()
        while text not in self.output[self.since:]:
            if time.monotonic() - start > seconds:
                raise AssertionError(f"{text!r} not sent within {seconds} s; last bytes: "
                                     f"{bytes(self.output[-300:])!r}")
            if not self.pump(0.02) and text not in self.output[self.since:]:
                raise AssertionError(f"the game ended before sending {text!r}")
        return time.monotonic() - start

    # ---- input ----
    def send(self, data):
        """Writes `data` as typed, reading the output meanwhile so that the game never waits on it."""
        view = memoryview(data)
        while view:
            ready_r, ready_w, _ = select.select([self.fd], [self.fd], [], 1.0)
            if ready_r:
                self._read()
            if ready_w:
                try:
                    done = os.write(self.fd, view)
                except BlockingIOError:
                    continue
                view = view[done:]

    def flood(self, pattern, seconds):
        """Types `pattern` over and over for `seconds`, as fast as the terminal takes it; returns
        the bytes typed."""
        typed = 0
        block = pattern * max(1, 4096 // len(pattern))
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            ready_r, ready_w, _ = select.select([self.fd], [self.fd], [], 0.1)
            if ready_r:
                self._read()
            if ready_w:
                try:
                    typed += os.write(self.fd, block)
                except BlockingIOError:
                    pass
        return typed

    def resize(self, rows, cols):
        fcntl.ioctl(self.fd, termios.TIOCSWINSZ, struct.pack("HHHH", rows, cols, 0, 0))

    # ---- the process ----
    def peak_kib(self):
        with open(f"/proc/{self.pid}/status") as status:
            for line in status:
                if line.startswith("VmHWM:"):
                    return int(line.split()[1])
        raise AssertionError("no VmHWM in /proc")

    def finish(self, seconds=10.0):
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            self.pump(0.02)
            done, status = os.waitpid(self.pid, os.WNOHANG)
            if done:
                self.pump(0)
                self.status = os.waitstatus_to_exitcode(status)
                return self.status
        self.kill()
        raise AssertionError(f"the game did not end within {seconds} s")

    def kill(self):
        if self.status is None:
            try:
                os.kill(self.pid, 9)
                os.waitpid(self.pid, 0)
            except OSError:
                pass
            self.status = -9
