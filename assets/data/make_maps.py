"""Writes the maps that the plug-in ships as envelope state files (.znv).

A state file is one envelope's stream: kind, version and point count as 32-bit integers; each point as its time since
the previous one and its value (doubles), its tension (a float) and four bytes of shape; then the modes, the enabled
word and the three marker indices. Everything is little-endian.
"""

import math
import struct
import sys
from pathlib import Path

MAP_KIND = 3
STREAM_VERSION = 3
NO_MARKER = -1
ENABLED = -1
SINGLE_CURVE = 0


def state_file(points):
    """The stream of a map through (time, value) points, joined by straight segments."""
    data = struct.pack("<iii", MAP_KIND, STREAM_VERSION, len(points))
    previous = 0.0
    for time, value in points:
        data += struct.pack("<ddfBBBb", time - previous, value, 0.0, SINGLE_CURVE, 0, 0, 0)
        previous = time
    data += struct.pack("<B3xiiii", 0, ENABLED, NO_MARKER, NO_MARKER, NO_MARKER)
    return data


def bell(count=33):
    """A raised cosine from 0 through 1 at the middle back to 0: the filter's factory impulse."""
    return [(i / (count - 1), 0.5 - 0.5 * math.cos(2 * math.pi * i / (count - 1))) for i in range(count)]


def main(folder):
    maps = Path(folder) / "Maps"
    maps.mkdir(parents=True, exist_ok=True)
    (maps / "Env filter - Default.znv").write_bytes(state_file(bell()))


if __name__ == "__main__":
    main(sys.argv[1])
