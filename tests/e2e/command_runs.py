"""What the end-to-end checkers of `./velmora convert` share: a user's shell
to run the command in, and the end of a Wine prefix's session that a
checker made for itself."""
import os
import signal


def command_environment(prefix, **extra):
    """A user's shell: no display, no test locale; the prefix of its own."""
    env = dict(os.environ)
    env.pop("DISPLAY", None)
    env.pop("VELMORA_WINE_LOCALE", None)
    env["VELMORA_WINEPREFIX"] = prefix
    env.update(extra)
    return env


def session_processes(prefix):
    """(pid, command line) of the prefix's Wine processes: each holds the
    prefix in its environment."""
    found = []
    wanted = b"WINEPREFIX=" + prefix.encode()
    for name in os.listdir("/proc"):
        if not name.isdigit():
            continue
        try:
            with open(f"/proc/{name}/environ", "rb") as f:
                if wanted not in f.read().split(b"\0"):
                    continue
            with open(f"/proc/{name}/cmdline", "rb") as f:
                command = f.read().replace(b"\0", b" ").decode("utf-8", "replace")
        except OSError:
            continue
        if "/usr/lib/wine/" in command:
            found.append((int(name), command))
    return found


def end_session(prefix):
    """Ends every process of the prefix, which is the checker's own."""
    for pid, _ in session_processes(prefix):
        try:
            os.kill(pid, signal.SIGKILL)
        except OSError:
            pass
