"""Writes the General MIDI drum names that the region menu offers, one a line from key 27 on.

The names are those of the General MIDI percussion map, with the extended keys 27 to 34 below it and 82 to 87 above.
"""

import sys
from pathlib import Path

FIRST_KEY = 27
DRUMS = [
    "High Q", "Slap", "Scratch Push", "Scratch Pull", "Sticks", "Square Click", "Metronome Click", "Metronome Bell",
    "Acoustic Bass Drum", "Bass Drum 1", "Side Stick", "Acoustic Snare", "Hand Clap", "Electric Snare",
    "Low Floor Tom", "Closed Hi-Hat", "High Floor Tom", "Pedal Hi-Hat", "Low Tom", "Open Hi-Hat", "Low-Mid Tom",
    "Hi-Mid Tom", "Crash Cymbal 1", "High Tom", "Ride Cymbal 1", "Chinese Cymbal", "Ride Bell", "Tambourine",
    "Splash Cymbal", "Cowbell", "Crash Cymbal 2", "Vibraslap", "Ride Cymbal 2", "Hi Bongo", "Low Bongo",
    "Mute Hi Conga", "Open Hi Conga", "Low Conga", "High Timbale", "Low Timbale", "High Agogo", "Low Agogo", "Cabasa",
    "Maracas", "Short Whistle", "Long Whistle", "Short Guiro", "Long Guiro", "Claves", "Hi Wood Block",
    "Low Wood Block", "Mute Cuica", "Open Cuica", "Mute Triangle", "Open Triangle", "Shaker", "Jingle Bell",
    "Bell Tree", "Castanets", "Mute Surdo", "Open Surdo",
]


def main(folder):
    assert FIRST_KEY + len(DRUMS) - 1 == 87
    midi = Path(folder) / "MIDI"
    midi.mkdir(parents=True, exist_ok=True)
    (midi / "GM Drums.txt").write_bytes("".join(name + "\r\n" for name in DRUMS).encode("ascii"))


if __name__ == "__main__":
    main(sys.argv[1])
