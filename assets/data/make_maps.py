"""Writes the data that the editor's tools start from: maps as envelope state files (.znv), the reverb's impulse and
the equalizer's spectrum colours.

A state file is one envelope's stream: kind, version and point count as 32-bit integers; each point as its time since
the previous one and its value (doubles), its tension (a float) and four bytes of shape; then the modes, the enabled
word and the three marker indices. Everything is little-endian. Curves over frequency (kind 7) keep their times in Hz.
"""

import math
import random
import struct
import sys
import wave
from pathlib import Path

MAP_KIND = 3
EQ_KIND = 7
STREAM_VERSION = 3
NO_MARKER = -1
ENABLED = -1
SINGLE_CURVE = 0
# The highest frequency that a curve over frequency reaches, enough for a sample at 192 kHz.
TOP_HZ = 96000.0


def state_file(points, kind=MAP_KIND):
    """The stream of a map through (time, value) points, joined by straight segments."""
    data = struct.pack("<iii", kind, STREAM_VERSION, len(points))
    previous = 0.0
    for time, value in points:
        data += struct.pack("<ddfBBBb", time - previous, value, 0.0, SINGLE_CURVE, 0, 0, 0)
        previous = time
    data += struct.pack("<B3xiiii", 0, ENABLED, NO_MARKER, NO_MARKER, NO_MARKER)
    return data


def bell(count=33):
    """A raised cosine from 0 through 1 at the middle back to 0."""
    return [(i / (count - 1), 0.5 - 0.5 * math.cos(2 * math.pi * i / (count - 1))) for i in range(count)]


def flat_over_frequency(value=0.5):
    """Unity gain everywhere: the equalizer's and the denoiser's neutral curve."""
    return [(0.0, value), (TOP_HZ, value)]


def crossover(low_hz=300.0, high_hz=3000.0):
    """A mask that takes the lows from the clipboard and the highs from the target, crossing between the two."""
    return [(0.0, 1.0), (low_hz, 1.0), (high_hz, 0.0), (TOP_HZ, 0.0)]


def reverb_impulse(path, rate=44100, seconds=2.0, decay_seconds=1.4):
    """Stereo noise that decays by 60 dB over `decay_seconds`, after a soft 5 ms onset: a plain room."""
    generator = random.Random(20)
    frames = int(rate * seconds)
    per_frame = math.log(1000) / (decay_seconds * rate)
    onset = int(rate * 0.005)
    data = bytearray()
    for i in range(frames):
        envelope = math.exp(-i * per_frame) * min(1.0, (i + 1) / onset)
        for _ in range(2):
            value = max(-1.0, min(1.0, generator.gauss(0, 0.3) * envelope))
            data += struct.pack("<h", round(value * 32767))
    with wave.open(str(path), "wb") as file:
        file.setnchannels(2)
        file.setsampwidth(2)
        file.setframerate(rate)
        file.writeframes(bytes(data))


def gradient_bitmap(path, width=256):
    """One row of colours from the quietest level on the left to the loudest on the right, as a 24-bit BMP."""
    stops = [(0.0, (16, 18, 24)), (0.35, (24, 60, 120)), (0.65, (40, 170, 180)), (0.85, (230, 210, 90)),
             (1.0, (255, 250, 235))]

    def colour(x):
        for (a, low), (b, high) in zip(stops, stops[1:]):
            if x <= b:
                t = (x - a) / (b - a)
                return tuple(round(l + (h - l) * t) for l, h in zip(low, high))
        return stops[-1][1]

    row = b"".join(bytes(reversed(colour(i / (width - 1)))) for i in range(width))
    row += b"\0" * (-len(row) % 4)
    header = struct.pack("<2sIHHI", b"BM", 14 + 40 + len(row), 0, 0, 14 + 40)
    info = struct.pack("<IiiHHIIiiII", 40, width, 1, 1, 24, 0, len(row), 2835, 2835, 0, 0)
    path.write_bytes(header + info + row)


def main(data, artwork):
    maps = Path(data) / "Maps"
    maps.mkdir(parents=True, exist_ok=True)
    (maps / "Env filter - Default.znv").write_bytes(state_file(bell()))
    (maps / "Blur - Default.znv").write_bytes(state_file(bell()))
    (maps / "EQ - default.znv").write_bytes(state_file(flat_over_frequency(), EQ_KIND))
    (maps / "Denoiser - default.znv").write_bytes(state_file(flat_over_frequency(), EQ_KIND))
    (maps / "Spectral mask - default.znv").write_bytes(state_file(crossover(), EQ_KIND))
    reverb = Path(data) / "Reverb"
    reverb.mkdir(parents=True, exist_ok=True)
    reverb_impulse(reverb / "Default.wav")
    Path(artwork).mkdir(parents=True, exist_ok=True)
    gradient_bitmap(Path(artwork) / "EQ.bmp")


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
