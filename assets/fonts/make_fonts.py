"""Builds the two symbol fonts: make_fonts.py ICON_FONT ICON_STYLE_SHEET LETTER_FONT FOLDER"""

import sys
from pathlib import Path

import pyclipper
from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.ttLib.tables.O_S_2f_2 import Panose

import cursors
import interface
import pictures
from shapes import Shape, Source

EM = 2048
# A line is exactly one em high, and its capitals lie in its middle: every way of centring gives the same result.
ASCENT, DESCENT, CAPITAL_HEIGHT = EM * 14 // 16, EM * 2 // 16, EM * 12 // 16
PANOSE_PICTORIAL = 5
NOTICE = "Holds outlines from Material Design Icons (SIL OFL 1.1, CC BY) and Open Sans (Apache 2.0)."


def outline(shape, grid, origin=(0, ASCENT)):
    """The glyph of a drawing whose (0, 0) lies at `origin`, in font units."""
    pen, unit = TTGlyphPen(None), EM / grid
    for figure in shape.outlines():
        points = [(round(origin[0] + x * unit), round(origin[1] - y * unit)) for x, y in figure]
        points = pyclipper.CleanPolygon(points, 1.2)
        if points:
            pen.moveTo(points[0])
            for point in points[1:]:
                pen.lineTo(point)
            pen.closePath()
    return pen.glyph()


def write_font(file, family, outlines):
    names = {ord(character): f"uni{ord(character):04X}" for character in sorted(outlines)}
    glyphs = {".notdef": outline(Shape(), 1)} | {name: outlines[chr(code)] for code, name in names.items()}
    panose = Panose()
    for field in "bSerifStyle bWeight bProportion bContrast bStrokeVariation bArmStyle bLetterForm bMidline bXHeight".split():
        setattr(panose, field, 0)
    panose.bFamilyType = PANOSE_PICTORIAL

    font = FontBuilder(EM)
    font.setupGlyphOrder(list(glyphs))
    font.setupCharacterMap(names)
    font.setupGlyf(glyphs)
    font.setupHorizontalMetrics({name: (EM, getattr(glyph, "xMin", 0)) for name, glyph in glyphs.items()})
    font.setupHorizontalHeader(ascent=ASCENT, descent=-DESCENT)
    font.setupNameTable({"familyName": family, "styleName": "Regular", "copyright": NOTICE})
    font.setupOS2(sTypoAscender=ASCENT, sTypoDescender=-DESCENT, usWinAscent=ASCENT, usWinDescent=DESCENT,
                  sCapHeight=CAPITAL_HEIGHT, fsType=0, panose=panose)
    font.setupPost()
    font.save(file)


def main(icon_font, icon_style_sheet, letter_font, folder):
    icons, letters = Source(icon_font, icon_style_sheet), Source(letter_font)
    Path(folder).mkdir(parents=True, exist_ok=True)

    glyphs = {c: outline(shape, interface.GRID) for c, shape in interface.glyphs(icons).items()}
    glyphs |= {c: outline(shape, pictures.GRID) for c, shape in pictures.glyphs(icons, letters).items()}
    write_font(Path(folder, "OVGlyphsEx.ovfont"), "Kestrin Glyphs", glyphs)

    hot_x, hot_y = (value * EM / cursors.GRID for value in cursors.HOT_SPOT)
    glyphs = {c: outline(shape, cursors.GRID, (hot_x, -hot_y)) for c, shape in cursors.glyphs(icons, letters).items()}
    write_font(Path(folder, "OVCursors.ovfont"), "Kestrin Cursors", glyphs)


if __name__ == "__main__":
    main(*sys.argv[1:])
