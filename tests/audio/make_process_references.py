"""Makes a short stereo source and what sox makes of the Tools menu's processes on the whole of it.

Below the folder given, processes/ gets source.wav (32-bit float) and one PROCESS.wav for each process.
"""

import math
import subprocess
import sys
from pathlib import Path

FRAMES = 4410
folder = Path(sys.argv[1]) / "processes"
folder.mkdir(parents=True, exist_ok=True)


def sox(*words):
    subprocess.run(["sox", "-D", "-V1", *map(str, words)], check=True)


raw = folder / "source.raw"
values = bytearray()
for frame in range(FRAMES):
    for channel in range(2):
        value = 0.4 * math.sin(2 * math.pi * 330 * (channel + 1) * frame / 44100) + 0.05 * math.sin(frame * 0.91)
        values += int(round(value * 32767)).to_bytes(2, "little", signed=True)
raw.write_bytes(bytes(values))
source = folder / "source.wav"
sox("-t", "raw", "-r", 44100, "-e", "signed", "-b", 16, "-c", 2, raw, "-e", "float", "-b", 32, source)
raw.unlink()

out = lambda name: folder / f"{name}.wav"
sox(source, out("normalize"), "gain", "-n", 0)
sox(source, out("reverse"), "reverse")
sox(source, out("invert"), "vol", -1)
sox(source, out("swap"), "remix", 2, 1)
sox(source, out("left"), "remix", 1, 1)
sox(source, out("right"), "remix", 2, 2)
sox(source, out("rate22050"), "rate", "-v", 22050)
(folder / "done").touch()
