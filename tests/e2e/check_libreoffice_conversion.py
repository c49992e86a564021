#!/usr/bin/env python3
"""The LibreOffice check says why a conversion failed, and starts soundly:

- with a stand-in soffice that ends each start as a case asks (converts,
  asks to be started again, is killed, hangs, prints LibreOffice's words for
  a file it cannot load, ...): the verdict and the number of starts;
- the template profile is made once, under the lock, however many
  conversions start at once, and each conversion runs in its own copy; a
  template that could not be made is made by the next conversion;
- with LibreOffice itself, where it is installed: a workbook converts, a
  damaged package and a text file are rejected in LibreOffice's words.

    check_libreoffice_conversion.py
"""
import os
import shutil
import sys
import tempfile
import threading
import time
import unittest

import openpyxl

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import libreoffice_conversion  # noqa: E402
from libreoffice_conversion import CANNOT_LOAD, STAMP, convert  # noqa: E402

# The stand-in: each start is noted in CALLS; the profile start
# (--terminate_after_init) makes a profile unless INIT says "fail"; the n-th
# conversion start ends as OUTCOMES[n], the last one repeating.
FAKE_OFFICE = """#!/usr/bin/python3
import os, signal, subprocess, sys, time
INIT, OUTCOMES, CALLS = {init!r}, {outcomes!r}, {calls!r}
args = sys.argv[1:]
profile = [a for a in args if a.startswith("-env:UserInstallation=file://")][0][len("-env:UserInstallation=file://"):]
with open(CALLS, "a") as calls:
    calls.write(" ".join(args) + "\\n")
if "--terminate_after_init" in args:
    time.sleep(0.5)
    if INIT == "fail":
        print("cannot open display")
        sys.exit(1)
    os.makedirs(os.path.join(profile, "user"))
    open(os.path.join(profile, "user", "registrymodifications.xcu"), "w").close()
    sys.exit(0)
if not os.path.isfile(os.path.join(profile, "user", "registrymodifications.xcu")):
    sys.exit(3)
with open(CALLS) as calls:
    start = sum("--convert-to" in line for line in calls) - 1
outcome = OUTCOMES[min(start, len(OUTCOMES) - 1)]
source, folder, target = args[-1], args[args.index("--outdir") + 1], args[args.index("--convert-to") + 1]
if outcome == "convert":
    made = os.path.join(folder, os.path.splitext(os.path.basename(source))[0] + "." + target)
    open(made, "w").write("converted")
    print("convert", source, "->", made)
elif outcome == "restart":
    print("restarting")
    sys.exit(81)
elif outcome == "signal":
    os.kill(os.getpid(), signal.SIGKILL)
elif outcome == "reject":
    print("Warning: failed to launch javaldx")
    sys.stdout.flush()
    sys.stderr.write("Error: source file could not be loaded\\n")
elif outcome == "fail":
    print("out of memory")
    sys.exit(1)
elif outcome == "hang":
    child = subprocess.Popen(["sleep", "600"])
    open(CALLS + ".child", "w").write(str(child.pid))
    time.sleep(600)
"""


def alive(pid):
    try:
        with open(f"/proc/{pid}/stat") as stat:
            return stat.read().split(") ")[1][0] != "Z"
    except FileNotFoundError:
        return False


class StandIn(unittest.TestCase):
    def setUp(self):
        self.work = tempfile.mkdtemp(prefix="velmora-lo-check-")
        self.template = os.path.join(self.work, "home", ".profile-template")
        self.calls = os.path.join(self.work, "calls")
        self.book = os.path.join(self.work, "book.xlsx")
        with open(self.book, "w") as book:
            book.write("stands for a workbook")

    def tearDown(self):
        shutil.rmtree(self.work, ignore_errors=True)

    def office(self, outcomes, init="make"):
        path = os.path.join(self.work, "soffice")
        with open(path, "w") as script:
            script.write(FAKE_OFFICE.format(init=init, outcomes=outcomes, calls=self.calls))
        os.chmod(path, 0o755)
        return path

    def starts(self, kind):
        if not os.path.exists(self.calls):
            return []
        with open(self.calls) as calls:
            return [line for line in calls if kind in line]

    def test_verdicts(self):
        cases = [
            # outcomes of successive starts, what the problem says (None: converted), conversion starts
            (["convert"], None, 1),
            (["restart", "convert"], None, 2),
            (["restart"], "LibreOffice did not start or did not finish (exit status 81, a request to be started "
                          "again, twice; it printed 'restarting')", 2),
            (["signal"], "LibreOffice did not start or did not finish (killed by signal 9; it printed nothing)", 1),
            (["signal", "convert"], "killed by signal 9", 1),
            (["fail"], "LibreOffice did not start or did not finish (exit status 1; it printed 'out of memory')", 1),
            (["silent"], "LibreOffice did not start or did not finish (exit status 0, and made no book.csv; "
                         "it printed nothing)", 1),
            (["reject"], "LibreOffice rejected the file (exit status 0; it printed 'Warning: failed to launch "
                         "javaldx\\nError: source file could not be loaded')", 1),
        ]
        for outcomes, problem, starts in cases:
            with self.subTest(outcomes=outcomes):
                if os.path.exists(self.calls):
                    os.remove(self.calls)
                # A file of an earlier conversion is there: it must not pass for this one's.
                stale = os.path.join(self.work, "book.csv")
                with open(stale, "w") as earlier:
                    earlier.write("earlier")
                result = convert(self.book, self.work, "csv", office=self.office(outcomes), template=self.template)
                if problem is None:
                    self.assertEqual(result, (stale, None))
                    with open(stale) as made:
                        self.assertEqual(made.read(), "converted")
                else:
                    self.assertIsNone(result.output)
                    self.assertIn(problem, result.problem)
                    self.assertFalse(os.path.exists(stale))
                self.assertEqual(len(self.starts("--convert-to")), starts)

    def test_hung_start_ends_with_everything_it_started(self):
        began = time.monotonic()
        result = convert(self.book, self.work, "csv", office=self.office(["hang"]), template=self.template,
                         timeout=3)
        self.assertLess(time.monotonic() - began, 60)
        self.assertEqual(result.output, None)
        self.assertIn("LibreOffice did not start or did not finish (no answer within 3 s; it printed nothing)",
                      result.problem)
        with open(self.calls + ".child") as child:
            pid = int(child.read())
        for _ in range(50):
            if not alive(pid):
                break
            time.sleep(0.1)
        self.assertFalse(alive(pid), "the start's child process still runs")

    def test_template_made_once_for_parallel_conversions_each_in_its_own_copy(self):
        office = self.office(["convert"])
        books = []
        for number in range(6):
            folder = os.path.join(self.work, f"check{number}")
            os.makedirs(folder)
            books.append(os.path.join(folder, "book.xlsx"))
            shutil.copy(self.book, books[-1])
        results = [None] * len(books)

        def check(number):
            results[number] = convert(books[number], os.path.dirname(books[number]), "csv", office=office,
                                      template=self.template)

        threads = [threading.Thread(target=check, args=(number,)) for number in range(len(books))]
        for thread in threads:
            thread.start()
        for thread in threads:
            thread.join()
        self.assertEqual([r.problem for r in results], [None] * len(books))
        self.assertEqual(len(self.starts("--terminate_after_init")), 1)
        self.assertTrue(os.path.isfile(os.path.join(self.template, STAMP)))
        profiles = {[a for a in line.split() if a.startswith("-env:")][0] for line in self.starts("--convert-to")}
        self.assertEqual(len(profiles), len(books))
        self.assertNotIn("-env:UserInstallation=file://" + self.template, profiles)

    def test_template_that_could_not_be_made_is_made_by_the_next_conversion(self):
        result = convert(self.book, self.work, "csv", office=self.office(["convert"], init="fail"),
                         template=self.template)
        self.assertIsNone(result.output)
        self.assertIn(f"LibreOffice did not start or did not finish making its user profile in {self.template} "
                      "(exit status 1; it printed 'cannot open display')", result.problem)
        self.assertEqual(self.starts("--convert-to"), [])
        self.assertFalse(os.path.exists(os.path.join(self.template, STAMP)))
        result = convert(self.book, self.work, "csv", office=self.office(["convert"]), template=self.template)
        self.assertIsNone(result.problem)
        self.assertEqual(len(self.starts("--terminate_after_init")), 2)


@unittest.skipUnless(os.path.exists(libreoffice_conversion.OFFICE), "LibreOffice is not installed")
class RealLibreOffice(unittest.TestCase):
    """LibreOffice's own words for a file that it cannot load; the three
    conversions start at once from no template."""

    def test_workbook_converts_and_broken_files_are_rejected(self):
        work = tempfile.mkdtemp(prefix="velmora-lo-real-")
        self.addCleanup(shutil.rmtree, work, True)
        book = openpyxl.Workbook()
        book.active["A1"] = "Opened"
        book.save(os.path.join(work, "good.xlsx"))
        with open(os.path.join(work, "good.xlsx"), "rb") as good:
            whole = good.read()
        with open(os.path.join(work, "damaged.xlsx"), "wb") as damaged:
            damaged.write(whole[:len(whole) // 2])
        with open(os.path.join(work, "words.xlsx"), "w") as words:
            words.write("only some words, no workbook\n")
        template = os.path.join(work, "template")
        names = ["good", "damaged", "words"]
        results = {}

        def check(name):
            folder = os.path.join(work, name)
            os.makedirs(folder)
            results[name] = convert(os.path.join(work, name + ".xlsx"), folder, "csv", template=template)

        threads = [threading.Thread(target=check, args=(name,)) for name in names]
        for thread in threads:
            thread.start()
        for thread in threads:
            thread.join()
        self.assertIsNone(results["good"].problem)
        with open(results["good"].output) as printed:
            self.assertEqual(printed.read().strip(), "Opened")
        for name in ("damaged", "words"):
            with self.subTest(file=name):
                self.assertIsNone(results[name].output)
                self.assertTrue(results[name].problem.startswith("LibreOffice rejected the file (exit status 0; "),
                                results[name].problem)
                self.assertIn(CANNOT_LOAD, results[name].problem)


if __name__ == "__main__":
    unittest.main(verbosity=2)
