#!/usr/bin/env python3
"""Writes the fixture program's icon: a 32 x 32 square of one colour that nothing else on the
test desktop uses, so a screenshot shows where it is drawn.

Usage: python3 make_fixture_icon.py OUT.ico
"""

import struct
import sys

SIZE = 32
FILL = (0, 200, 90)  # RGB; the end-to-end tests look for it
EDGE = (0, 60, 30)


def icon_bytes() -> bytes:
    rows = []
    for y in range(SIZE):  # bottom-up, as a DIB is stored
        row = bytearray()
        for x in range(SIZE):
            r, g, b = EDGE if min(x, y, SIZE - 1 - x, SIZE - 1 - y) < 2 else FILL
            row += bytes((b, g, r, 255))
        rows.append(bytes(row))
    pixels = b"".join(reversed(rows))
    mask = bytes(SIZE * SIZE // 8)  # all opaque
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, 2 * SIZE, 1, 32, 0, len(pixels) + len(mask),
                         0, 0, 0, 0)
    image = header + pixels + mask
    directory = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", SIZE, SIZE, 0, 0, 1, 32, len(image), 6 + 16)
    return directory + entry + image


if __name__ == "__main__":
    with open(sys.argv[1], "wb") as out:
        out.write(icon_bytes())
