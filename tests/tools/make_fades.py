"""Makes the sounds that the level analysis reads: two seconds of a sine that fades in linearly, in every format that
the editor opens, each written by another program.
"""

import subprocess
import sys
from pathlib import Path

folder = Path(sys.argv[1])
folder.mkdir(parents=True, exist_ok=True)
source = folder / "fade.wav"


def run(*command):
    subprocess.run([str(word) for word in command], check=True)


run("sox", "-n", "-r", 44100, "-c", 1, "-b", 16, source, "synth", 2, "sine", 441, "fade", "t", 2, 0, 0)
run("sox", source, folder / "fade.aiff")
run("flac", "-s", "-f", "-o", folder / "fade.flac", source)
run("ffmpeg", "-v", "error", "-y", "-i", source, "-c:a", "libvorbis", folder / "fade.ogg")
run("ffmpeg", "-v", "error", "-y", "-i", source, "-c:a", "libmp3lame", "-q:a", 4, folder / "fade.mp3")
run("wavpack", "-q", "-y", source, "-o", folder / "fade.wv")
(folder / "done").touch()
