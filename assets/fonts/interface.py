"""The glyphs of menus, captions and the editor, on a grid of 16: one unit is a pixel at their usual size.

Rows and caption buttons are an odd number of pixels high, so the glyphs for them are centred on 7.5. The codes have
names in src/graphics/text/Glyphs.h.
"""

import math

from shapes import box, disc, fill, plot, stroke, union

GRID = 16
MIDDLE = 7.5


def _menus_and_captions(icons):
    window = box(3, 3, 12, 12, 1) - box(4, 5, 11, 11)
    small_window = box(3, 5, 10, 12, 1) - box(4, 7, 9, 11)
    right = fill("M6 3.5 L10.5 7.5 L6 11.5 Z")
    return {
        "a": right,
        "b": stroke("M3.6 7.9 L6.3 10.6 L11.6 4.3", 1.7),
        "c": box(3, 3, 12, 12, 1.5).hollow(1),
        "d": union(box(3, y, 12, y + 1) for y in (4, 7, 10)),
        "e": right.turned(90, MIDDLE, MIDDLE),
        "f": right.mirrored(MIDDLE),
        "g": right.turned(-90, MIDDLE, MIDDLE),
        "h": box(3, 7, 12, 8) + box(7, 3, 8, 12),
        "i": box(3, 7, 12, 8),
        "j": disc(MIDDLE, MIDDLE, 4.6).hollow(1.1),
        "k": box(5, 5, 10, 10, 0.5),
        "l": disc(MIDDLE, MIDDLE, 2.4),
        "m": stroke("M4 4 L11 11 M11 4 L4 11", 1.5),
        "n": box(3, 10, 12, 12),
        "o": window,
        "p": small_window + box(5, 3, 12, 4) + box(11, 3, 12, 10),
        "q": box(3, 3, 12, 5) + stroke("M4.5 11 L7.5 8 L10.5 11", 1.4),
        "F": icons.icon("link-variant", 15),
        "\u00a3": box(1, 2, 14, 13, 1.5).hollow(1) + fill("M3 11 L6 7 L8 9.4 L9.6 8 L12 11 Z") + disc(10.5, 5.5, 1.1),
        "\uf05b": disc(6.5, 6.5, 4.5).hollow(1.4) + stroke("M9.8 9.8 L13.2 13.2", 1.9),
    }


def _arpeggio_steps():
    one = fill("M5.5 4 L11.5 8 L5.5 12 Z")
    two = union(fill("M3 4 L8.5 8 L3 12 Z").moved(x, 0) for x in (0, 5))
    same = box(4, 5, 12, 7) + box(4, 9, 12, 11)
    return dict(zip("\uf088\uf089\uf08a\uf08b\uf08c", (two, one, same, one.mirrored(8), two.mirrored(8))))


def _waveform():
    return union(box(x, 8 - h, x + 1, 8 + h) for x, h in zip(range(2, 15, 2), (1, 3, 6, 4, 2, 4, 1)))


def _envelope_kinds():
    pan = (fill("M1 8 L5.5 4 V12 Z") + box(5, 7, 6, 9)).paired(8) + box(7, 3, 9, 13, 0.5)
    volume = fill("M2 13 L14 3 V13 Z")
    stereo = disc(5.5, 8, 4.5).hollow(1.2).paired(8)
    any_use = stroke("M2.5 12 L6.5 4 L13.5 10.5", 1.2) + union(disc(*p, 1.7) for p in ((2.5, 12), (6.5, 4), (13.5, 10.5)))
    return dict(zip("\uf09e\uf09f\uf0a0\uf0a1\uf0a2", (_waveform(), pan, volume, stereo, any_use)))


def _point_flags():
    """These stand on a pennant that reaches from 4 to 13."""
    decay = stroke("M6.5 4.5 H7.5 Q10.5 4.5 10.5 7.5 Q10.5 10.5 7.5 10.5 H6.5 Z", 1.1, square=True)
    loop = stroke("M6.5 4.5 V10.5 H9.5", 1.1, square=True)
    sustain = stroke("M9.8 4.8 C6 3.4 5.2 6.7 8 7.4 C11.2 8.2 10 11.6 6.2 10.2", 1.15)
    forward = fill("M6 4.3 L11 7.5 L6 10.7 Z")
    same = box(6, 6, 11, 7) + box(6, 8, 11, 9)
    return dict(zip("\uf0a3\uf0a4\uf0a5\uf0a6\uf0a7\uf0a8", (decay, loop, sustain, forward.mirrored(7.8), same, forward)))


def _editor_bar(icons):
    magnet = (stroke("M4.5 2 V8.5 A3.5 3.5 0 0 0 11.5 8.5 V2", 3) & box(0, 2, 16, 16)) - box(0, 4, 16, 5)
    flake_arm = stroke("M8 8 V1.8 M6 2.9 L8 4.8 L10 2.9", 1.1)
    arrow = fill("M10 4.5 L14.5 8 L10 11.5 V9 H8 V7 H10 Z")
    undo = stroke("M5.5 6 H9.7 A3.5 3.5 0 0 1 9.7 13 H6", 1.8) + fill("M1.5 6 L6.5 2 V10 Z")
    smooth = plot(lambda t: 8 + 4.5 * math.cos(math.pi * t), 2, 14)
    pictures = (
        union(box(3, y, 13, y + 2, 0.4) for y in (3, 7, 11)),  # Options
        undo,
        _waveform(),
        union(box(x, y, x + 2, 13) for x, y in ((2, 6), (5, 3), (8, 7), (11, 10))),  # Spectrum
        stroke("M1.5 10 L3 7 L4.6 12 L6.4 6.5 L8 13 L9.8 7.5 L11.4 11.5 L13 7.5 L14.5 10", 1.1) + box(1, 3, 15, 4),
        box(4, 2, 5, 14) + fill("M5 2 L13 5.5 L5 9 Z"),  # Markers
        union(flake_arm.turned(angle, 8, 8) for angle in range(0, 360, 60)),
        stroke(smooth, 1.3).paired(8),  # Click-free editing
        stroke("M2.5 12.5 H6.5 V8.5 H10.5 V3.5 H13.5", 1.4, square=True),  # Step editing
        magnet,
        arrow + disc(4, 8, 2.6),  # Slide
        icons.icon("pencil", 16),
        icons.icon("power", 17),
        icons.icon("content-save", 16),
        icons.icon("folder", 16),
        fill("M4.5 3 L13 8 L4.5 13 Z"),
        box(4, 4, 12, 12, 0.6),
        icons.icon("backup-restore", 16),
    )
    return {chr(0xF0B0 + index): picture for index, picture in enumerate(pictures)}


def glyphs(icons):
    return _menus_and_captions(icons) | _arpeggio_steps() | _envelope_kinds() | _point_flags() | _editor_bar(icons)
