#!/usr/bin/python3
"""Pins what wixl writes into an installer's summary information from the clock or at random:
the package code (the revision number) and the times of creation and of last saving.

usage: pin_msi_summary.py <installer.msi> <package code GUID> <seconds since 1970>

The values are written in place, in the property set of the \\x05SummaryInformation stream; every
other byte of the file stays as wixl wrote it.
"""
import struct
import sys

import olefile

PID_REVNUMBER, PID_CREATE_DTM, PID_LASTSAVE_DTM = 9, 12, 13
VT_LPSTR, VT_FILETIME = 30, 64
FILETIME_1970 = 116444736000000000  # 100 ns ticks from 1601 to 1970


def properties(stream):
    """{pid: (type, offset of the value)} of the property set's one section."""
    (section,) = struct.unpack_from("<I", stream, 44)
    count = struct.unpack_from("<I", stream, section + 4)[0]
    found = {}
    for i in range(count):
        pid, offset = struct.unpack_from("<II", stream, section + 8 + 8 * i)
        (kind,) = struct.unpack_from("<H", stream, section + offset)
        found[pid] = (kind, section + offset + 4)
    return found


def pin(path, package_code, epoch):
    ole = olefile.OleFileIO(path, write_mode=True)
    stream = bytearray(ole.openstream("\x05SummaryInformation").read())
    found = properties(stream)

    kind, at = found[PID_REVNUMBER]
    assert kind == VT_LPSTR, kind
    (size,) = struct.unpack_from("<I", stream, at)
    code = ("{%s}" % package_code.upper()).encode("ascii") + b"\0"
    assert size == len(code), (size, code)
    stream[at + 4:at + 4 + size] = code

    filetime = FILETIME_1970 + epoch * 10_000_000
    for pid in (PID_CREATE_DTM, PID_LASTSAVE_DTM):
        kind, at = found[pid]
        assert kind == VT_FILETIME, kind
        struct.pack_into("<Q", stream, at, filetime)

    ole.write_stream("\x05SummaryInformation", bytes(stream))
    ole.close()


if __name__ == "__main__":
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    pin(sys.argv[1], sys.argv[2], int(sys.argv[3]))
