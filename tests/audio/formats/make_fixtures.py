"""Makes the audio files that the tests read and the fuzz targets start from.

Below the folder given, seeds/TARGET/ gets the files, and references/ what ffmpeg decodes each of them to.
"""

import struct
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

FRAMES = 2205
build = Path(sys.argv[1])
references = build / "references"
references.mkdir(exist_ok=True)


def seed(target, name):
    folder = build / "seeds" / target
    folder.mkdir(parents=True, exist_ok=True)
    return folder / name


def run(command, **files):
    subprocess.run([word.format(**files) for word in command.split()], check=True)


def encode(target, name, command):
    file = seed(target, name)
    sources = {f"in{bits}": references / f"source{bits}.wav" for bits in (8, 16, 24, 32)}
    sources |= {f"odd{bits}": references / f"odd{bits}.wav" for bits in (8, 24)}
    run(command, out=file, twelve=references / "twelve.raw", six=references / "six.wav", **sources)
    # What stereo keeps of more channels: the front pair.
    front = "-af pan=stereo|c0=c0|c1=c1" if name.startswith("six") else ""
    run("ffmpeg -v error -y -i {file} " + front + " -f f32le {out}", file=file, out=references / f"{name}.f32")


FFMPEG = "ffmpeg -v error -y -i {in32}"
ENCODED = [
    *[("WAV", f"pcm{bits}.wav", f"sox {{in{bits}}} -t wavpcm {{out}}") for bits in (8, 16, 24, 32)],
    ("WAV", "float.wav", "sox {in32} -e float -b 32 {out}"),
    ("WAV", "extensible16.wav", FFMPEG + " -ar 96000 -c:a pcm_s16le {out}"),
    ("WAV", "extensible24.wav", FFMPEG + " -c:a pcm_s24le {out}"),
    ("WAV", "extensible-float.wav", FFMPEG + " -c:a pcm_f32le {out}"),
    ("WAV", "alaw.wav", "sox {in16} -e a-law {out}"),
    ("WAV", "ulaw.wav", "sox {in16} -e u-law {out}"),
    ("WAV", "ima.wav", "sox {in16} -e ima-adpcm {out}"),
    *[("AIFF", f"pcm{bits}.aiff", f"sox {{in{bits}}} {{out}}") for bits in (8, 16, 24, 32)],
    ("AIFF", "sowt.aif", FFMPEG + " -c:a pcm_s16le -f aiff {out}"),
    ("Codec", "pcm16.flac", "flac -s -f --no-padding --no-utf8-convert -T TITLE=Tromm\u00e9l -o {out} {in16}"),
    ("Codec", "pcm24.flac", "flac -s -f --no-padding -o {out} {in24}"),
    # Longer, because ffmpeg cuts the end off a stream of one page.
    ("Codec", "vorbis.ogg", "sox {in16} {out} repeat 29"),
    *[("WavPack", f"pcm{bits}.wv", f"wavpack -q -y {{in{bits}}} -o {{out}}") for bits in (8, 16, 24)],
    ("WavPack", "pcm12.wv", "wavpack -q -y --raw-pcm=44100,12,2 {twelve} -o {out}"),
    ("WavPack", "float.wv", FFMPEG + " -sample_fmt fltp {out}"),
    ("MP3", "tagged.mp3", FFMPEG + " -write_xing 0 -id3v2_version 3 -metadata title=Tromm\u00e9l -metadata TBPM=123.5 {out}"),
    ("MP3", "mono.mp3", FFMPEG + " -ac 1 -ar 22050 -q:a 4 -write_xing 0 -id3v2_version 0 {out}"),
    ("WAV", "msadpcm.wav", "sox {in16} -e ms-adpcm {out}"),
    # Six channels, of which the first two are kept.
    ("WAV", "six16.wav", "sox {six} -t wavpcm {out}"),
    ("WAV", "six24.wav", "ffmpeg -v error -y -i {six} -c:a pcm_s24le {out}"),
    ("WavPack", "six.wv", "wavpack -q -y {six} -o {out}"),
    # Audio of an odd number of bytes, which the program stores without its pad byte.
    *[("WavPack", f"odd{bits}.wv", f"wavpack -q -y {{odd{bits}}} -o {{out}}") for bits in (8, 24)],
]


def chunk(name, payload, order="<"):
    return name + struct.pack(order + "I", len(payload)) + payload + b"\0" * (len(payload) % 2)


def annotated_wav():
    """A tenth of a second at 8 kHz, with every chunk that says something about it."""
    slices = [(2, 300, 60.0), (2, 400, 40.0), (0, 200, 0.0), (0, 230, 0.0)]
    return chunk(b"RIFF", b"WAVE" + b"".join([
        chunk(b"fmt ", struct.pack("<HHIIHH", 1, 1, 8000, 16000, 2, 16)),
        chunk(b"junk", b"odd"),
        chunk(b"acid", struct.pack("<IHHfIHHf", 0, 60, 0, 0, 1, 4, 4, 99)),
        chunk(b"data", bytes(1600)),
        chunk(b"smpl", struct.pack("<15I", 0, 0, 0, 64, 1 << 30, 0, 0, 1, 0, 7, 1, 100, 199, 0, 0)),
        chunk(b"inst", bytes([50, 10, 0, 36, 72, 1, 100])),
        chunk(b"cue ", struct.pack("<I", 2) + b"".join(
            struct.pack("<II4sIII", cue, position, b"data", 0, 0, position) for cue, position in [(1, 500), (2, 20)])),
        chunk(b"LIST", b"adtl" + chunk(b"labl", b"\1\0\0\0snare\0") + chunk(b"labl", b"\7\0\0\0hold\0") +
              chunk(b"ltxt", struct.pack("<II4s4H", 1, 50, b"rgn ", 0, 0, 0, 0))),
        chunk(b"tlst", struct.pack("<I4sii4Bii", 1, b"cue ", 0, 1, 255, 38, 0x90, 0, 0, 0)),
        chunk(b"strc", struct.pack("<7i", 28, len(slices), 0, 0, 1, 2, 3) +
              b"".join(struct.pack("<ii12xf", *entry) for entry in slices)),
        chunk(b"LIST", b"INFO" + chunk(b"INAM", "Tromm\u00e9l\0".encode())),
    ]))


def annotated_aiff():
    def part(name, payload):
        return chunk(name, payload, ">")

    markers = b"".join(struct.pack(">hIB", number, position, len(name)) + name + b"\0" * (1 - len(name) % 2)
                       for number, position, name in [(1, 100, b""), (3, 50, b"hit"), (2, 200, b"up")])
    return part(b"FORM", b"AIFF" + b"".join([
        part(b"NAME", b"snare"),
        part(b"COMM", struct.pack(">hIhHQ", 1, 800, 12, 16383 + 12, 8000 << 51)),
        part(b"MARK", struct.pack(">H", 3) + markers),
        part(b"INST", struct.pack(">6b7h", 64, -20, 36, 72, 1, 100, 0, 1, 1, 2, 0, 0, 0)),
        part(b"basc", struct.pack(">II5H", 1, 1, 60, 0, 4, 4, 1)),
        part(b"trns", struct.pack(">74xH4xI16x", 1, 600)),
        part(b"SSND", struct.pack(">II", 2, 0) + b"xx" + b"\x40\0" * 800),
    ]))


def grid():
    factor, positions, names = 70001, [0, 500, 1500, FRAMES], [b"kick", b"hat"]
    masked = [position ^ (factor * factor & 0xFFFFFFFF) for position in reversed(positions)]
    return (struct.pack("<i27sd4xIii9xi4I5xi", 51, b"Kavrel Grid", 133.0, 2, factor, 0, 4, *masked, len(names)) +
            b"".join(struct.pack("<i", len(name)) + name for name in names))


SONG = """0, 0, Header, 1, 2, 480
1, 0, Start_track
1, 0, Time_signature, 6, 3, 24, 8
1, 0, Tempo, 500000
1, 960, Tempo, 400000
1, 960, Marker_t, "Verse"
1, 960, End_track
2, 0, Start_track
2, 0, Title_t, "Bass"
2, 0, Program_c, 2, 33
2, 10, Note_on_c, 2, 40, 100
2, 200, Note_on_c, 2, 40, 0
2, 200, System_exclusive_packet, 3, 144, 60, 100
2, 20000, Note_on_c, 2, 45, 90
2, 20000, Key_signature, 2, "major"
2, 20001, System_exclusive, 2, 126, 247
2, 20100, Note_off_c, 2, 45, 64
2, 20100, End_track
0, 0, End_of_file
"""

for bits in (8, 16, 24, 32):
    run(f"sox -D -r 44100 -c 2 -n -b {bits} -t wavpcm {{out}} synth {FRAMES}s sine 440 sine 1250 vol 0.5",
        out=references / f"source{bits}.wav")
run("sox -D -r 48000 -c 6 -n -b 16 -t wavpcm {out} synth 960s sine 100 sine 200 sine 300 sine 400 sine 500 sine 600 "
    "vol 0.5", out=references / "six.wav")
for bits in (8, 24):
    odd = references / f"odd{bits}.wav"
    run(f"sox -D -r 8000 -c 1 -n -b {bits} -t wavpcm {{out}} synth 1001s sine 440 vol 0.5", out=odd)
    riff = odd.read_bytes()
    title = chunk(b"LIST", b"INFO" + chunk(b"INAM", "Tromm\u00e9l\0".encode()))
    odd.write_bytes(b"RIFF" + struct.pack("<I", len(riff) - 8 + len(title)) + riff[8:] + title)
(references / "twelve.raw").write_bytes(b"".join(struct.pack("<h", (i % 4096 - 2048) * 16) for i in range(2 * FRAMES)))
with ThreadPoolExecutor() as pool:
    list(pool.map(lambda job: encode(*job), ENCODED))
seed("WAV", "annotated.wav").write_bytes(annotated_wav())
seed("AIFF", "annotated.aiff").write_bytes(annotated_aiff())
seed("SliceGrid", "loop.KGR").write_bytes(grid())
subprocess.run(["csvmidi", "-", seed("Midi", "song.mid")], input=SONG.encode(), check=True)
# An hour of silence in a small file.
silence = references / "silence.wav"
run("sox -D -n -r 8000 -c 1 -b 16 -t wavpcm {out} trim 0 3600", out=silence)
run("flac -s -f -o {out} {silence}", out=seed("Codec", "silence.flac"), silence=silence)
run("wavpack -q -y {silence} -o {out}", out=seed("WavPack", "silence.wv"), silence=silence)
silence.unlink()
# Ten minutes of it through a pipe, so that the stream does not say how long it is.
with open(seed("Codec", "unsized.flac"), "wb") as unsized:
    subprocess.run("flac -s --force-raw-format --endian=little --sign=signed --channels=1 --bps=16 --sample-rate=8000 "
                   "-c -".split(), input=bytes(8000 * 2 * 600), stdout=unsized, check=True)
# Ten seconds of noise, which compresses about as well as music does.
noise = references / "noise.wav"
run("sox -D -n -r 44100 -c 2 -b 16 -t wavpcm {out} synth 10 pinknoise vol 0.5", out=noise)
run("flac -s -f -o {out} {noise}", out=seed("Codec", "noise.flac"), noise=noise)
run("sox -D {noise} {out}", out=seed("Codec", "noise.ogg"), noise=noise)
noise.unlink()
(references / "done").touch()
