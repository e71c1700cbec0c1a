#!/usr/bin/env python3
"""Writes Zorvane's pictures (icon and bitmaps) from the pixel grids below.

Usage: python3 res/make_images.py OUTDIR

The pictures live here as text so that they can be reviewed and changed in a
diff; the binary files are build products and are not kept in the repository.
"""

import os
import struct
import sys

# The classic 16-colour palette; keeping to it lets the icon stay 4 bpp and
# look the same on every system that shows it.
ICON_PALETTE = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192),
    (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]
BLACK, DARK_RED, RED, WHITE = 0, 1, 9, 15
TRANSPARENT = None

# Pointer arrows, tip at the top left. B = outline, W = fill, '.' = see-through.
ARROW_LARGE = """
B...........
BB..........
BWB.........
BWWB........
BWWWB.......
BWWWWB......
BWWWWWB.....
BWWWWWWB....
BWWWWWWWB...
BWWWWWWWWB..
BWWWWWWWWWB.
BWWWWWWBBBBB
BWWWBWWB....
BWWBBWWB....
BWB..BWWB...
BB...BWWB...
B.....BWWB..
......BWWB..
.......BB...
"""

ARROW_SMALL = """
B......
BB.....
BWB....
BWWB...
BWWWB..
BWWWWB.
BWWWWWB
BWWWWBB
BWBBWB.
BB.BWWB
B...BWB
.....B.
"""

ARROW_COLOURS = {"B": BLACK, "W": WHITE, ".": TRANSPARENT}

# Open padlock: the right leg of the shackle is lifted out of the body.
# Pure white is the see-through colour when the bitmap is drawn, so nothing
# inside the lock may be pure white.
PADLOCK = """
.....DDDDDDDD.....
....DRRRRRRRRD....
...DRRHDDDDRRRD...
..DRRDD....DDRRD..
..DRHD......DRRD..
..DRHD......DRRD..
..DRHD......DRRD..
..DRHD......DRRD..
..DRHD......DRRD..
..DRHD......DDDD..
..DRHD............
..DRHD............
DDDDDDDDDDDDDDDDDD
DHHHHHHHHHHHHHHHRD
DHRRRRRRRRRRRRRRRD
DHRRRRRRKKRRRRRRRD
DHRRRRRKKKKRRRRRRD
DHRRRRRKKKKRRRRRRD
DHRRRRRRKKRRRRRRRD
DHRRRRRRKKRRRRRRRD
DHRRRRRRKKRRRRRRRD
DRRRRRRRRRRRRRRRRD
DSSSSSSSSSSSSSSSSD
.DDDDDDDDDDDDDDDD.
"""

PADLOCK_COLOURS = {
    ".": (255, 255, 255),
    "D": (120, 0, 0),
    "R": (215, 25, 25),
    "H": (250, 105, 95),
    "S": (165, 10, 10),
    "K": (85, 0, 0),
}

# Check boxes for the dark settings window. The tick's soft edge ('t') is
# blended towards the known background instead of using alpha, which plain
# BitBlt would ignore.
CHECK_OFF = """
OOOOOOOOOOOOO
O...........O
O...........O
O...........O
O...........O
O...........O
O...........O
O...........O
O...........O
O...........O
O...........O
O...........O
OOOOOOOOOOOOO
"""

CHECK_ON = """
OOOOOOOOOOOOO
O...........O
O...........O
O........tW.O
O.......tWW.O
O......tWWt.O
O.Wt..tWWt..O
O.WWttWWt...O
O.tWWWWt....O
O..tWWt.....O
O...tt......O
O...........O
OOOOOOOOOOOOO
"""

DARK_BACKGROUND = (82, 82, 82)
CHECK_COLOURS = {
    ".": DARK_BACKGROUND,
    "O": (215, 215, 215),
    "W": (255, 255, 255),
    "t": (168, 168, 168),
}


def parse_grid(text, colours):
    rows = text.strip("\n").split("\n")
    width = len(rows[0])
    for row in rows:
        if len(row) != width:
            raise ValueError(f"ragged grid row: {row!r}")
    return [[colours[c] for c in row] for row in rows]


def icon_picture(size, frame, arrow_text, arrow_at):
    """Red frame round the edge, see-through inside, arrow near its top left."""
    pixels = [[TRANSPARENT] * size for _ in range(size)]
    for y in range(size):
        for x in range(size):
            ring = min(x, y, size - 1 - x, size - 1 - y)
            if ring < frame:
                # The innermost ring is darker so the frame reads as a rim
                # rather than a flat blob at 16 px on a busy taskbar.
                pixels[y][x] = DARK_RED if ring == frame - 1 else RED
    arrow = parse_grid(arrow_text, ARROW_COLOURS)
    for dy, row in enumerate(arrow):
        for dx, index in enumerate(row):
            if index is not TRANSPARENT:
                pixels[arrow_at + dy][arrow_at + dx] = index
    return pixels


def row_stride(width, bits):
    return (width * bits + 31) // 32 * 4


def icon_image(pixels):
    """One 4 bpp icon image: header, palette, colour bits, AND mask."""
    height = len(pixels)
    width = len(pixels[0])
    xor_stride = row_stride(width, 4)
    and_stride = row_stride(width, 1)
    xor_bits = bytearray()
    and_bits = bytearray()
    for row in reversed(pixels):  # DIB rows go bottom-up
        line = bytearray(xor_stride)
        mask = bytearray(and_stride)
        for x, index in enumerate(row):
            if index is TRANSPARENT:
                mask[x // 8] |= 0x80 >> (x % 8)
                index = BLACK  # black under a set mask bit leaves the screen as is
            line[x // 2] |= index << (4 if x % 2 == 0 else 0)
        xor_bits += line
        and_bits += mask
    header = struct.pack("<IiiHHIIiiII", 40, width, height * 2, 1, 4, 0,
                         len(xor_bits) + len(and_bits), 0, 0, 16, 0)
    palette = b"".join(struct.pack("<BBBB", b, g, r, 0)
                       for r, g, b in ICON_PALETTE)
    return header + palette + bytes(xor_bits) + bytes(and_bits)


def ico_file(pictures):
    images = [icon_image(p) for p in pictures]
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for pixels, data in zip(pictures, images):
        width = len(pixels[0])
        height = len(pixels)
        out += struct.pack("<BBBBHHII", width % 256, height % 256, 16, 0,
                           1, 4, len(data), offset)
        offset += len(data)
    return out + b"".join(images)


def bmp_file(pixels):
    """4 bpp bottom-up BMP with a palette of the colours used (each picture has at most 16): a
    quarter of the bytes a 24 bpp one takes, the same pixels."""
    height = len(pixels)
    width = len(pixels[0])
    palette = sorted({p for row in pixels for p in row})
    assert len(palette) <= 16, "a 4 bpp picture holds at most 16 colours"
    index = {p: i for i, p in enumerate(palette)}
    stride = row_stride(width, 4)
    bits = bytearray()
    for row in reversed(pixels):
        nibbles = [index[p] for p in row] + [0] * (width % 2)
        line = bytearray((nibbles[i] << 4) | nibbles[i + 1] for i in range(0, len(nibbles), 2))
        line += bytes(stride - len(line))
        bits += line
    colours = b"".join(bytes((b, g, r, 0)) for r, g, b in palette)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 4, 0,
                       len(bits), 2835, 2835, len(palette), len(palette))
    head = struct.pack("<2sIHHI", b"BM", 14 + len(info) + len(colours) + len(bits), 0, 0,
                       14 + len(info) + len(colours))
    return head + info + colours + bytes(bits)


def main(argv):
    if len(argv) != 2:
        sys.stderr.write("usage: make_images.py OUTDIR\n")
        return 2
    outdir = argv[1]
    os.makedirs(outdir, exist_ok=True)
    files = {
        # Large image first: tools that look only at the first entry get 32 px.
        "zorvane.ico": ico_file([
            icon_picture(32, 3, ARROW_LARGE, 4),
            icon_picture(16, 2, ARROW_SMALL, 2),
        ]),
        "padlock.bmp": bmp_file(parse_grid(PADLOCK, PADLOCK_COLOURS)),
        "check_on.bmp": bmp_file(parse_grid(CHECK_ON, CHECK_COLOURS)),
        "check_off.bmp": bmp_file(parse_grid(CHECK_OFF, CHECK_COLOURS)),
    }
    for name, data in files.items():
        with open(os.path.join(outdir, name), "wb") as f:
            f.write(data)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
