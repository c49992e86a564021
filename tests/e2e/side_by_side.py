"""How an end-to-end checker runs its cases: those that do not depend on
each other side by side, the others in turn, each saying when it starts
and ends.

A Wine start costs seconds where 32-bit Wine runs through emulation, and far
more on a loaded machine: a checker that starts its programs one after
another spends its time waiting for them. Its independent cases run in a
small pool of threads instead, each in a scratch folder of its own, and
their failures come back in the cases' order, whatever order they end in.
The line printed (flushed) as each case starts and ends is what a checker
stopped at its bound leaves to say where it was."""
import concurrent.futures
import os
import sys
import threading
import time

# One line at a time: print() writes a line's text and its end apart, and
# the lines of cases ending together would run into each other.
_said = threading.Lock()


def pool_size():
    """Half the cores the checker may use, at least two: ctest runs other
    tests beside it."""
    return max(2, len(os.sched_getaffinity(0)) // 2)


def say(line):
    with _said:
        sys.stdout.write(line + "\n")
        sys.stdout.flush()


def in_turn(title, what, check):
    """Runs check() (which returns a list of failures) between its lines."""
    say(f"{title}: started {what}")
    started = time.monotonic()
    # An exception of the check itself is told by its traceback.
    outcome = "raised"
    try:
        failures = check()
        outcome = "failed" if failures else "ok"
        return failures
    finally:
        say(f"{title}: ended {what} ({time.monotonic() - started:.0f} s, {outcome})")


def side_by_side(title, chains):
    """Runs each chain, a list of (what, check) run in turn, beside the
    others; the failures of every check, in the chains' order."""
    def run(chain):
        return [failure for what, check in chain for failure in in_turn(title, what, check)]

    with concurrent.futures.ThreadPoolExecutor(max_workers=min(pool_size(), max(1, len(chains)))) as pool:
        runs = [pool.submit(run, chain) for chain in chains]
        return [failure for done in runs for failure in done.result()]


def each_alone(cases):
    """Cases of which none needs another: a chain each."""
    return [[case] for case in cases]
