"""Makes the sources of the sample-edit tests and what sox makes of each edit on the same range.

Below the folder given, sox/ gets NAME.wav for every source and NAME-EDIT.wav for every edit of it.
"""

import math
import subprocess
import sys
from pathlib import Path

FRAMES = 8000
START, END = 1000, 2999  # The edited range, both frames included.
COUNT = END - START + 1
CLIP = 1500  # Frames of the clip that the pastes insert.

folder = Path(sys.argv[1]) / "sox"
folder.mkdir(parents=True, exist_ok=True)


def sox(*words):
    subprocess.run(["sox", "-D", "-V1", *map(str, words)], check=True)


def make_source(name, channels, encoding):
    raw = folder / f"{name}.raw"
    values = bytearray()
    for frame in range(FRAMES):
        for channel in range(channels):
            hz = 220 * (channel + 1)
            value = 0.6 * math.sin(2 * math.pi * hz * frame / 44100) + 0.2 * math.sin(frame * 0.37 + channel)
            values += int(round(value * 32767)).to_bytes(2, "little", signed=True)
    raw.write_bytes(bytes(values))
    sox("-t", "raw", "-r", 44100, "-e", "signed", "-b", 16, "-c", channels, raw, *encoding, folder / f"{name}.wav")
    raw.unlink()


def parts(source, name):
    """The three parts round the range, and the clip."""
    before, inside, after = (folder / f"{name}-{part}.wav" for part in ("before", "inside", "after"))
    sox(source, before, "trim", 0, f"{START}s")
    sox(source, inside, "trim", f"{START}s", f"{COUNT}s")
    sox(source, after, "trim", f"{END + 1}s")
    return before, inside, after


def make_edits(name, encoding):
    source = folder / f"{name}.wav"
    before, inside, after = parts(source, name)
    out = lambda edit: folder / f"{name}-{edit}.wav"
    clip = folder / f"{name}-clip.wav"
    sox(source, clip, "trim", "3500s", f"{CLIP}s")
    sox(before, after, out("cut"))
    sox(inside, out("trim"))
    silent, reversed_ = folder / f"{name}-silent.wav", folder / f"{name}-reversed.wav"
    sox(inside, silent, "vol", 0)
    sox(inside, reversed_, "reverse")
    sox(before, silent, after, out("clear"))
    sox(before, reversed_, after, out("reverse"))
    sox(source, out("silence"), "pad", f"{COUNT}s@{START}s")
    sox(before, clip, inside, after, out("paste"))
    sox(source, *encoding, "-b", 16, "-e", "signed", out("to16"))
    sox(source, "-e", "float", "-b", 32, out("tofloat"))
    sox(source, out("tomono"), "remix", "-")
    for part in (before, inside, after, silent, reversed_):
        part.unlink()


SOURCES = {
    "int16": ["-b", "16", "-e", "signed"],
    "int24": ["-b", "24", "-e", "signed"],
    "float": ["-b", "32", "-e", "float"],
}
for encoding_name, encoding in SOURCES.items():
    for channels in (1, 2):
        name = f"{encoding_name}-{channels}"
        make_source(name, channels, encoding)
        make_edits(name, [])
(folder / "done").touch()
