"""Mouse cursors on a grid of 16, with the middle of the hot pixel at the origin.

They are solid: the program draws them white, over a bolder black copy. The codes have names in
src/graphics/text/Glyphs.h.
"""

from shapes import box, disc, fill, stroke, union

GRID = 16
HOT_SPOT = 0.5, 1.5  # Where that middle lies, from the glyph's origin.


def glyphs(icons, letters):
    arrow = fill("M-0.5 -0.5 V13.5 L2.7 10.5 L5 15.7 L7 14.8 L4.7 9.6 H9.4 Z")
    right = fill("M0 -0.5 H4.5 V-3.5 L8.5 0 L4.5 3.5 V0.5 H0 Z")
    both_ways = right.paired()
    bar = box(-0.5, -6.5, 0.5, 6.5)
    edge = bar + right
    split = (bar.moved(1, 0) + right.moved(1, 0)).paired()
    short = fill("M0 -0.5 H5.5 V-2.5 L8.5 0 L5.5 2.5 V0.5 H0 Z").paired()
    cross = union(box(1.5, -0.5, 7.5, 0.5).turned(angle) for angle in range(0, 360, 90))
    forbidden = disc(0, 0, 7).hollow(2) + box(-6, -1, 6, 1).turned(45)
    hand = union(stroke([(x, y), (x, 9)], 2) for x, y in ((0, 0.5), (2.7, 5), (5.4, 5.7), (8, 6.7)))
    hand += fill("M-1 8 H9 V11 L7.5 15.5 H0.5 L-1 13 Z") + stroke("M-4 8 L0.5 13.5", 2.1)
    pencil = (fill("M0 0.7 L-1.8 -3.3 H1.8 Z") + box(-1.8, -13, 1.8, -4.1) + box(-1.8, -16, 1.8, -13.8, 0.5)).turned(45)
    hourglass = fill("M-4 -6 H4 V-4 L0.8 0 L4 4 V6 H-4 V4 L-0.8 0 L-4 -4 Z") + box(-5, -8, 5, -7) + box(-5, 7, 5, 8)
    plus = box(-3.5, -0.5, 3.5, 0.5) + box(-0.5, -3.5, 0.5, 3.5)
    page = box(-3.5, -2.5, 3.5, 2.5)

    def badged(badge):
        return arrow + badge.moved(13, 15)

    return {
        "A": cross + box(-2, -0.5, 2, 0.5) + box(-0.5, -2, 0.5, 2),
        "C": edge.mirrored(),
        "D": edge,
        "E": edge.turned(-90),
        "F": edge.turned(90),
        "G": both_ways,
        "H": both_ways.turned(90),
        "I": split,
        "J": split.turned(90),
        "L": stroke("M-7 4 C-1 4 1 -4 7 -4", 1.2) + fill("M0 -9.5 L2.8 -6 H-2.8 Z M0 9.5 L-2.8 6 H2.8 Z"),
        "M": short + short.turned(90),
        "N": both_ways.turned(-45),
        "O": both_ways.turned(45),
        "P": fill("M0 -0.7 L4.5 5.5 H1 V15.5 H-1 V5.5 H-4.5 Z"),
        "Q": fill("M0 0.7 L4.5 -5.5 H1 V-15.5 H-1 V-5.5 H-4.5 Z"),
        "R": arrow + letters.text("?", 14).centred(14, 7),
        "T": cross,
        "U": hand,
        "V": disc(0, 0, 5.3).hollow(1.5) + stroke("M4 4 L9 9", 2.2),
        "W": box(-5.5, -0.5, 5.5, 0.5) + fill("M0 -7 L4 -3 H-4 Z M0 7 L-4 3 H4 Z"),
        "X": union(fill("M5 -2.5 L8.3 0 L5 2.5 Z").turned(angle) for angle in range(0, 360, 90)) + disc(0, 0, 1.2),
        "Z": arrow,
        "a": pencil,
        "l": forbidden,
        "m": icons.icon("eyedropper-variant", 19).moved(-2, -17),
        "n": badged(page),
        "o": badged(stroke("M-2.5 3.5 Q-2.5 -0.5 1.5 -1", 1.4) + fill("M-0.5 -4 H4 L3.2 1.4 Z")),
        "p": badged(plus),
        "q": badged(forbidden.scaled(0.62)),
        "s": badged(page.moved(2, 2).over(page.moved(0, -1))),
        "t": box(-0.5, -6.5, 0.5, 6.5) + box(-2.5, -7.5, 2.5, -6.5) + box(-2.5, 6.5, 2.5, 7.5),
        "u": disc(0, 0, 2.5),
        "v": hourglass,
    }
