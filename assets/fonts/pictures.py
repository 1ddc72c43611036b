"""The icons that a user can give to a name, by their stored code, on a grid of 24."""

import math

from shapes import box, disc, fill, plot, stroke, union

GRID = 24
FIRST_CHARACTER = 0xF400

BORROWED = {
    2: "guitar-electric", 3: "violin", 20: "voice", 21: "human-male", 22: "human-female", 24: "pine-tree",
    25: "movie", 26: "auto-fix", 28: "headphones", 29: "speaker", 30: "microphone-variant", 32: "disk",
    33: "import", 34: "export", 35: "gamepad-variant", 37: "comment-text", 38: "eye", 41: "help-circle",
    42: "alert-circle", 43: "thumb-up", 44: "thumb-down", 71: "music-note", 76: "arrange-bring-to-front",
    77: "arrange-send-to-back", 78: "bell", 92: "lock", 93: "link-variant", 95: "wrench", 97: "emoticon-happy",
    98: "emoticon-sad", 99: "clock", 100: "pencil", 101: "block-helper", 102: "magnify", 103: "content-cut",
    104: "settings", 105: "battery-charging", 106: "package-variant-closed", 107: "magnet", 108: "emoticon-poop",
    110: "folder", 113: "file-music", 116: "crown", 117: "tune-vertical", 120: "saxophone", 126: "fire",
}  # fmt: skip


def _slanted(shape, angle=45):
    return shape.turned(angle, 12, 12).centred(12, 12)


def _sine(cycles, height, middle=12, left=2, right=22):
    return plot(lambda t: middle - height * math.sin(math.tau * cycles * t), left, right)


def _bars(heights, left=2, pitch=3):
    return union(stroke([(left + i * pitch + 1, 12 - h), (left + i * pitch + 1, 12 + h)], 2) for i, h in enumerate(heights))


def _content():
    points = (3.5, 18), (9, 6), (15, 15), (20.5, 8)
    return {
        70: union(box(x, y, x + w, y + 3, 0.8) for x, y, w in ((2, 16, 7), (7, 10, 6), (11, 4, 11), (15, 13, 7))),
        72: union(
            box(x, y, x + 4, y + 7, 0.8) if on else box(x, y, x + 4, y + 7, 0.8).hollow(1)
            for y, row in ((4, (1, 0, 1, 0)), (13, (0, 1, 0, 1)))
            for x, on in zip((1.75, 7.25, 12.75, 18.25), row)
        ),
        73: stroke(points, 1.5) + union(disc(x, y, 2.3) for x, y in points),
        74: stroke("M4 19 C14 19 10 5 20 5", 1.8) + disc(4, 19, 2.5) + disc(20, 5, 2.5),
        75: _bars((1, 4, 9, 5, 2, 6, 1.5)),
    }


def _strings_and_winds():
    neck = box(11, 0, 13, 11) + box(10.3, -2.2, 13.7, 1.6, 0.7)
    guitar = (disc(12, 19.5, 5.8, 5) + disc(12, 12.8, 4.3, 3.8)).grown(2).grown(-2) + neck
    banjo = disc(12, 18, 6.3).hollow(1.2) + (disc(12, 18, 4.2) - box(9.8, 19, 14.2, 20.2)) + neck + box(11, 9, 13, 13)
    trumpet = fill("M1 9.3 H14 Q20 9.3 23 5 V15.4 Q20 11.1 14 11.1 H1 Z") + box(1, 8.4, 2.5, 12)
    trumpet += stroke("M7 10.5 A2.8 2.8 0 0 0 7 16.2 H14 A2.8 2.8 0 0 0 14 10.5", 1.4)
    trumpet += union(box(x - 0.55, 6.5, x + 0.55, 17.8) + box(x - 1, 6, x + 1, 7.1) for x in (8, 10.6, 13.2))
    flute = box(10.2, -1.5, 13.8, 25.5, 0.8) - disc(12, 2, 0.9, 1.3) - box(9, 5, 15, 5.8)
    harp = stroke("M5 21 V4 C10 0 12 9 20 6 L9 21 Z", 2) + box(3, 20, 12, 22.5, 0.6)
    harp += union(stroke([(x, top), (x, bottom)], 0.8) for x, top, bottom in ((8.3, 3.5, 21), (11.3, 5, 17.5), (14.3, 6.5, 13.5)))
    pipes = zip(range(2, 20, 4), (8, 4.5, 1.5, 4.5, 8))
    return {
        1: _slanted(guitar - disc(12, 14.3, 1.7) - box(9.7, 19.3, 14.3, 20.5)),
        90: _slanted(banjo),
        8: trumpet,
        91: _slanted(flute - union(disc(12, y, 0.9) for y in (10, 13, 16, 19, 22))),
        10: box(2.5, 7, 21.5, 9).over(union(box(3 + i * 3.8, 2, 5.8 + i * 3.8, 22 - i * 2.3, 1) for i in range(5)), 0.7),
        112: (disc(8.5, 14, 6.5) + fill("M8.5 7.5 H22.5 V11.5 L13 13.5 Z")) - disc(8.5, 14, 2.2) - box(12, 7, 14.5, 9.6),
        11: harp,
        9: union(fill(f"M{x + 0.5} {y} h3 V18 l-1.5 4 l-1.5 -4 Z") - disc(x + 2, 16, 0.8, 1.1) for x, y in pipes),
        12: box(2, 4, 22, 20, 1.5).hollow(1.3) + union(box(x - 0.5, 5, x + 0.5, 19) + box(x - 1.5, 5, x + 1.5, 14) for x in (7, 12, 17)),
    }


def _drums():
    sticks = stroke("M3 2.5 L10 8.5", 1.4).paired(12)
    shell = (box(3, 11, 21, 18) + disc(12, 18, 9, 3.2)) - disc(12, 11, 9.9, 4.1)
    snare = sticks.over(disc(12, 11, 9, 3.2), 0.7) + (shell - union(box(x - 0.5, 14, x + 0.5, 23) for x in (7, 12, 17)))
    kick = disc(12, 11, 9.5).hollow(1.8) + disc(12, 11, 2.4) + box(11.4, 11, 12.6, 20) + stroke("M6.3 18 L4 22", 1.5).paired(12)
    bongo = box(1.5, 5, 11.3, 8, 1) + fill("M2 9 H10.8 L9.4 17 H3.4 Z") + box(3, 18, 9.8, 19.5, 0.5)
    jingles = union(disc(12, 3.6, 2.6, 1.7).turned(angle, 12, 12) for angle in range(0, 360, 60))
    maraca = disc(12, 7, 4.8, 6.2) - stroke("M6 7.5 L9 6 L12 8 L15 6 L18 7.5", 1) + stroke("M12 13 V23", 2.4)
    stand = stroke("M12 12 V18 L8 22 M12 18 L16 22", 1.3)
    plate = fill("M2 8.5 Q7 6.4 9.7 6 Q12 3.2 14.3 6 Q17 6.4 22 8.5 Z")
    machine = box(1.5, 5, 22.5, 19, 1.5) - box(4, 7.5, 12, 11) - disc(15.3, 9.2, 1.4) - disc(19, 9.2, 1.4)
    gong = stroke("M3 22 V3 M21 22 V3 M2 3.5 H22", 1.6) + stroke("M9.5 4 L10.3 8", 0.9).paired(12)
    return {
        4: snare,
        5: kick,
        7: bongo.paired(12) + box(10, 11, 14, 13.5),
        128: jingles.over(disc(12, 12, 9.4).hollow(2), 0.7),
        129: _slanted(maraca, 35),
        111: machine - union(box(x, 13.5, x + 3, 17) for x in (4, 8.4, 12.8, 17.2)),
        123: union(box(x, y, x + 5.5, y + 5.5, 1) for x in (2.25, 9.25, 16.25) for y in (2.25, 9.25, 16.25)),
        6: plate.turned(-14, 12, 7) + stand + box(11.35, 7, 12.65, 13),
        239: plate + plate.flipped(9.1) + stand + box(11.4, 1.5, 12.6, 13),
        80: gong + (disc(12, 13.5, 6.3) - disc(12, 13.5, 3).hollow(1)),
        79: stroke("M4.8 16.8 L12 4.5 L21 20 H4.5", 1.7) + stroke("M12 1.5 V4", 1) + stroke("M11 15.5 L22 8", 1.2),
        121: _slanted(fill("M8.5 6 H15.5 L18 20 H6 Z").grown(0.8) + stroke("M9.8 6 V2.5 H14.2 V6", 1.3) - box(4, 17.6, 20, 18.5), -25),
        89: box(2, 2, 22, 4.2, 0.8) + union(box(x - 0.3, 4, x + 0.3, 7) + box(x - 1.1, 6.5, x + 1.1, 24 - x / 2, 0.6) for x in range(4, 21, 4)),
        81: union(box(x, 2 + i * 1.3, x + 3.2, 22 - i * 1.3, 0.8) - union(disc(x + 1.6, y, 0.65) for y in (4.5 + i * 1.3, 19.5 - i * 1.3))
                  for i, x in enumerate((1.8, 6.1, 10.4, 14.7, 19))),
    }  # fmt: skip


def _notation():
    treble = "M12.6 16.3 C9.6 15.6 9.8 11.4 13 11.4 C17.6 11.6 17.4 18 12.2 18 C7 18 5.6 12.4 10 8.8 C14.6 5.4 15 2 13.2 1.5"
    treble += " C11 2 10.8 5 11.4 8 L13.7 19.8 C14.1 23 10.2 23.4 9.7 21"
    bass = fill("M4 8.5 C4 2 17 1 17 9.5 C17 15.5 10 19.5 4 21.5 L3.7 20.7 C9 18.5 13.5 15 13.5 9.5 C13.5 3 6 3.5 5.4 8 Z")
    ripple = [(5 + 1.3 * math.sin(step / 4), 2.5 + step / 5) for step in range(96)]
    heads = union(disc(15, y, 3.2, 2.1).turned(-20, 15, y) for y in (9.5, 14.5, 19.5))
    return {
        13: stroke(treble, 1.35) + disc(10.5, 20.6, 1.4),
        14: bass + disc(6.3, 8.8, 2.3) + disc(20, 6.5, 1.3) + disc(20, 11.5, 1.3),
        15: _slanted(stroke("M9 1 V12 A3 3 0 0 0 15 12 V1 M12 15 V22", 1.8) + disc(12, 23, 1.8), 35),
        109: stroke(ripple, 1.5) + heads + box(17, 2, 18.1, 19),
    }


def _synthesis(letters):
    wobble = plot(lambda t: 12 - 7 * math.sin(math.tau * (t + 2 * t * t)), 2, 22)
    decay = plot(lambda t: 12 - 9 * math.exp(-2.2 * t) * math.sin(math.tau * 4 * t), 2, 22)
    robot = box(4, 7, 20, 21, 2.5) - disc(8.7, 12, 1.7).paired(12) - union(box(x - 0.7, 16, x + 0.7, 19) for x in (8, 10.7, 13.3, 16))
    wave = stroke(_sine(1.5, 3.6, 16.5), 1.8)
    patches = (box(3, 3, 11.4, 11.4, 1), box(12.6, 3, 21, 11.4, 1).hollow(1.3))
    low_pass = stroke("M2 10 H9 C12 10 12.5 6 14.5 6 C17 6 18.5 14 21 19", 2)
    return {
        16: stroke("M2 17 L12 6 V18 L22 7", 2),
        17: stroke("M2.5 17 H7 V7 H13 V17 H18 V7 H21.5", 2, square=True),
        122: stroke(wobble, 1.7),
        18: box(1.5, 4, 22.5, 20, 2) - _bars((1, 4, 2, 3.5, 1), 5),
        19: union(fill(f"M{x} 4 Q{x + 2} 10.5 {x + 6} 12 Q{x + 2} 13.5 {x} 20 Z") + box(x - 0.5, 2.5, x + 0.5, 21.5) for x in (2.5, 9.5, 16.5)),
        23: robot + box(11.4, 4, 12.6, 7) + disc(12, 3.4, 1.6) + box(1.5, 11.5, 3.2, 16.5, 0.6).paired(12),
        83: wave + stroke("M8.5 6 H15.5 M12 2.5 V9.5", 1.8),
        84: wave + stroke("M8.5 6 H15.5", 1.8),
        85: letters.text("FM", 15).centred(12, 12),
        86: stroke("M2 19 L6 6 H17 L22 19", 2),
        87: stroke("M3 19 L5 5 C7 15 11 19 22 19", 2),
        127: union(patch + patch.turned(180, 12, 12) for patch in patches),
        82: fill("M12 9.3 L7.5 4.8 H10.8 V1.5 H13.2 V4.8 H16.5 Z").turned(180, 12, 12) + box(3, 11, 21, 13, 0.6)
        + fill("M12 9.3 L7.5 4.8 H10.8 V1.5 H13.2 V4.8 H16.5 Z"),
        114: low_pass,
        115: low_pass.mirrored(12),
        119: stroke(decay, 1.5),
    }  # fmt: skip


def _gear(icons):
    pins = union(disc(12, 6.3, 1.25).turned(angle, 12, 12) for angle in (90, 135, 180, 225, 270))
    jack = fill("M12 -2 L13.3 0 L12.9 2 H11.1 L10.7 0 Z") + box(10.8, 2.7, 13.2, 5) + box(10.8, 5.7, 13.2, 10)
    plug = box(6, 7, 18, 12) + disc(12, 12, 6, 5.5) + stroke("M9.3 2.5 V7", 1.8).paired(12) + box(11, 17, 13, 22.5)
    grooves = union(disc(12, 12, r).hollow(0.6) for r in (6.3, 8.2)) & fill("M12 12 L22 2 V9 Z M12 12 L2 22 V15 Z").grown(1)
    ticks = union(stroke("M12 1.7 V3", 1.3).turned(angle, 12, 12.5) for angle in range(-135, 136, 45))
    sprite = "..XXXX..", "..XXXX..", "...XX...", ".XXXXXX.", "X.XXXX.X", "..XXXX..", "..X..X..", ".XX..XX."
    return {
        27: plug,
        96: disc(12, 12, 10).hollow(1.7) + pins + box(10.3, 3, 13.7, 6.3, 0.5),
        31: _slanted(jack + box(9.2, 10.7, 14.8, 20.5, 1) + box(11, 20, 13, 25.5)),
        88: disc(12, 12, 10.5) - disc(12, 12, 3.6) - grooves + disc(12, 12, 1),
        124: icons.icon("cursor-pointer", 17).moved(4.5, 6.5).over(box(2, 2.5, 22, 16.5, 1.5).hollow(1.6)),
        36: disc(12, 12.5, 7) - stroke("M12 12.5 V4", 1.7).turned(45, 12, 12.5) + ticks,
        94: union(disc(x, y, 3.4).hollow(1.3) + disc(x, y, 1.2) for x, y in ((5, 6), (19, 9))) + stroke("M5 6 C4 26 20 25 19 9", 1.7),
        125: box(2, 9.5, 22, 19, 1) + union(box(x, 5.5, x + 4, 8.7, 0.5) for x in (3.7, 10, 16.3)),
        45: union(box(x, y, x + 1, y + 1) for y, row in enumerate(sprite) for x, dot in enumerate(row) if dot == "X").scaled(2.5).moved(2, 2),
    }  # fmt: skip


def _routing():
    head = fill("M17 7.5 L23 12 L17 16.5 Z")
    bend = stroke("M5 3 V11 Q5 16 10 16 H16", 2.2) + head.moved(-1.5, 4)
    return {
        39: bend,
        40: bend.mirrored(12),
        68: bend.flipped(12),
        69: bend.turned(180, 12, 12),
        118: stroke("M4 2.5 V21.5 M4 12 H17", 2.2) + disc(4, 12, 3) + head.moved(-1, 0),
    }


def _channels():
    """Speakers seen from above; those that sound are solid."""
    places = {"L": (4, 4), "C": (12, 3.5), "R": (20, 4), "l": (3.5, 12), "r": (20.5, 12), "(": (4, 20), ")": (20, 20), "S": (12, 20.5)}

    def room(speakers, sounding):
        def speaker(name):
            x, y = places[name]
            cabinet = box(x - 2.7, y - 2.7, x + 2.7, y + 2.7, 0.8)
            return cabinet if name in sounding else cabinet.hollow(0.8)

        return union(map(speaker, speakers)) + disc(12, 12, 1.8)

    left = disc(6.4, 12, 5.1)
    quad, five, seven = "LR()", "LCR()S", "LCRlr()S"
    return {
        55: disc(12, 12, 6),
        56: left.paired(12),
        57: left + left.hollow(1.1).mirrored(12),
        58: left.hollow(1.1) + left.mirrored(12),
        53: room(quad, "LR"), 54: room(quad, "()"),
        46: room(five, "LR"), 47: room(five, "()"), 48: room(five, "CS"),
        49: room(seven, "LR"), 50: room(seven, "lr"), 51: room(seven, "()"), 52: room(seven, "CS"),
    }  # fmt: skip


def glyphs(icons, letters):
    pictures = {code: icons.icon(name) for code, name in BORROWED.items()}
    pictures |= {58 + n: box(3, 3, 21, 21, 3) - letters.text(str(n), 17).centred(12, 12) for n in range(1, 10)}
    pictures |= _content() | _strings_and_winds() | _drums() | _notation() | _synthesis(letters)
    pictures |= _gear(icons) | _routing() | _channels()
    return {chr(FIRST_CHARACTER + code): picture for code, picture in pictures.items()}
