#!/usr/bin/python3
"""Writes a zip whose bytes depend only on the files' contents and names: entries in the order
given, under one folder, with SOURCE_DATE_EPOCH as every entry's time and fixed permissions.

usage: SOURCE_DATE_EPOCH=<seconds> make_zip.py <out.zip> <folder in the zip> <name>=<file>...
"""
import os
import sys
import time
import zipfile


def main(out, folder, entries):
    stamp = time.gmtime(max(int(os.environ["SOURCE_DATE_EPOCH"]), 315532800))[:6]  # zip starts at 1980
    with zipfile.ZipFile(out, "w") as archive:
        for entry in entries:
            name, path = entry.split("=", 1)
            info = zipfile.ZipInfo(f"{folder}/{name}", date_time=stamp)
            info.compress_type = zipfile.ZIP_DEFLATED
            info.create_system = 3  # Unix, so that the permissions below are read
            mode = 0o755 if name.endswith(".exe") else 0o644
            info.external_attr = (0o100000 | mode) << 16
            with open(path, "rb") as source:
                archive.writestr(info, source.read(), compresslevel=9)


if __name__ == "__main__":
    if len(sys.argv) < 4 or "SOURCE_DATE_EPOCH" not in os.environ:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2], sys.argv[3:])
