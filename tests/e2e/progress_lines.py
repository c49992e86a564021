"""Lines that say where a long check is, for the output that ctest keeps of
a check cut at its time bound: one when a step of a piece of work starts
(which source, which step), one when the piece is done, each flushed at
once. A step ends where the next step of its piece starts or where the piece
is done, so a step with neither after it is what a worker was doing."""
import sys
import threading
import time


class Progress:
    def __init__(self, out=None):
        self._out = out or sys.stdout
        self._started = time.monotonic()
        self._lock = threading.Lock()

    def _say(self, text):
        with self._lock:
            print(f"[{time.monotonic() - self._started:5.0f} s] {text}", file=self._out, flush=True)

    def step(self, piece, what):
        self._say(f"{piece}: {what}")

    def done(self, piece, outcome):
        self._say(f"{piece}: done: {outcome}")
