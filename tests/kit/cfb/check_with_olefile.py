"""Reads the compound files of cfb_sample_files with olefile.

Usage: check_with_olefile.py <work dir> <emulator and program ...>
Runs the program (through the emulator) to write the files into the work
directory, then checks stream names, sizes and bytes.
"""
import os
import shutil
import subprocess
import sys

import olefile

CASES = {
    "tiny.cfb": [("Workbook", 100)],
    "under_cutoff.cfb": [("Workbook", 4095)],
    "at_cutoff.cfb": [("Workbook", 4096)],
    "empty.cfb": [("Workbook", 0)],
    "several.cfb": [("Workbook", 5000), ("\x05SummaryInformation", 300), ("Small", 64), ("Empty", 0),
                    ("Middle", 4097)],
    "difat.cfb": [("Workbook", 8 * 1024 * 1024 + 3)],
    "two_difat_sectors.cfb": [("Workbook", 16 * 1024 * 1024)],
}


def pattern(size, seed):
    return bytes((seed + i * 7 + (i >> 9)) & 0xFF for i in range(size))


def main():
    work = os.path.abspath(sys.argv[1])
    command = sys.argv[2:]
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    windows_dir = "Z:" + work.replace("/", "\\")
    result = subprocess.run(command + [windows_dir])
    if result.returncode != 0:
        print("writer failed with", result.returncode)
        return 1
    failures = 0
    for name, streams in CASES.items():
        path = os.path.join(work, name)
        if not olefile.isOleFile(path):
            print(name, ": not an OLE file")
            failures += 1
            continue
        ole = olefile.OleFileIO(path, raise_defects=olefile.DEFECT_INCORRECT)
        found = sorted("/".join(entry) for entry in ole.listdir(streams=True, storages=True))
        expected = sorted(stream for stream, _ in streams)
        if found != expected:
            print(name, ": streams", found, "expected", expected)
            failures += 1
        for seed, (stream, size) in enumerate(streams):
            if ole.get_size(stream) != size:
                print(name, stream, ": size", ole.get_size(stream), "expected", size)
                failures += 1
            data = ole.openstream(stream).read()
            if data != pattern(size, seed):
                print(name, stream, ": content differs")
                failures += 1
        ole.close()
    print("checked", len(CASES), "files,", failures, "failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
