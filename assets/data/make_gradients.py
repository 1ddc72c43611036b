"""Writes the colour scales of the spectrum display: one row of pixels, from the quietest level on the left to the
loudest on the right, as an uncompressed 24-bit BMP.

"Furnace" runs from black through deep red, orange and yellow to white, glowing as metal does when it heats up.
"""

import struct
import sys
from pathlib import Path

WIDTH = 256

# (position, red, green, blue) stops, each channel 0..255.
FURNACE = [
    (0.00, 0, 0, 0),
    (0.20, 24, 0, 32),
    (0.40, 120, 0, 40),
    (0.60, 220, 40, 0),
    (0.78, 255, 140, 0),
    (0.90, 255, 220, 60),
    (1.00, 255, 255, 255),
]


def colour_at(stops, position):
    for (p0, *c0), (p1, *c1) in zip(stops, stops[1:]):
        if position <= p1:
            t = (position - p0) / (p1 - p0)
            return [round(a + (b - a) * t) for a, b in zip(c0, c1)]
    return stops[-1][1:]


def bmp(pixels):
    """A bottom-up 24-bit BMP of one row; rows are padded to four bytes."""
    row = b"".join(bytes((b, g, r)) for r, g, b in pixels)
    row += b"\0" * (-len(row) % 4)
    header = struct.pack("<IiiHHIIiiII", 40, len(pixels), 1, 1, 24, 0, len(row), 2835, 2835, 0, 0)
    return b"BM" + struct.pack("<IHHI", 14 + len(header) + len(row), 0, 0, 14 + len(header)) + header + row


folder = Path(sys.argv[1]) / "Spectrum gradients"
folder.mkdir(parents=True, exist_ok=True)
(folder / "Furnace.bmp").write_bytes(bmp([colour_at(FURNACE, x / (WIDTH - 1)) for x in range(WIDTH)]))
