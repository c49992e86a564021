"""How every end-to-end checker ends: each failure on a line of its own,
then one line that sums up, and the exit status for ctest."""


def report(title, failures):
    for failure in failures:
        print("FAILED:", failure)
    print(f"{title}: {'ok' if not failures else str(len(failures)) + ' failure(s)'}")
    return 1 if failures else 0
