"""Flat shapes that can be added (+), cut (-) and intersected (&). Y runs down, and angles are clockwise degrees."""

import math
import re

import pyclipper
from fontTools.pens.basePen import BasePen
from fontTools.svgLib.path import parse_path
from fontTools.ttLib import TTFont

FINENESS = 4096  # The clipper counts in integers: this many to one unit of a drawing.
SAG = 0.01  # How far the chords of a curve may leave it.
NON_ZERO = pyclipper.PFT_NONZERO


def _scaled(points):
    return [(round(x * FINENESS), round(y * FINENESS)) for x, y in points]


class Shape:
    def __init__(self, figures=()):
        self.figures = list(figures)

    def _combine(self, other, operation):
        clipper = pyclipper.Pyclipper()
        for shape, role in (self, pyclipper.PT_SUBJECT), (other, pyclipper.PT_CLIP):
            if shape.figures:
                clipper.AddPaths(shape.figures, role)
        return Shape(clipper.Execute(operation, NON_ZERO, NON_ZERO))

    def __add__(self, other):
        return self._combine(other, pyclipper.CT_UNION)

    def __sub__(self, other):
        return self._combine(other, pyclipper.CT_DIFFERENCE)

    def __and__(self, other):
        return self._combine(other, pyclipper.CT_INTERSECTION)

    def outlines(self):
        return [[(x / FINENESS, y / FINENESS) for x, y in figure] for figure in self.figures]

    def mapped(self, function):
        return filled([function(x, y) for x, y in figure] for figure in self.outlines())

    def moved(self, dx, dy):
        return self.mapped(lambda x, y: (x + dx, y + dy))

    def scaled(self, factor, cx=0, cy=0):
        return self.mapped(lambda x, y: (cx + (x - cx) * factor, cy + (y - cy) * factor))

    def turned(self, angle, cx=0, cy=0):
        s, c = math.sin(math.radians(angle)), math.cos(math.radians(angle))
        return self.mapped(lambda x, y: (cx + (x - cx) * c - (y - cy) * s, cy + (x - cx) * s + (y - cy) * c))

    def mirrored(self, axis=0):
        return self.mapped(lambda x, y: (2 * axis - x, y))

    def flipped(self, axis=0):
        return self.mapped(lambda x, y: (x, 2 * axis - y))

    def paired(self, axis=0):
        """The shape and its mirror image."""
        return self + self.mirrored(axis)

    def centred(self, cx, cy):
        xs, ys = zip(*(point for figure in self.outlines() for point in figure))
        return self.moved(cx - (min(xs) + max(xs)) / 2, cy - (min(ys) + max(ys)) / 2)

    def grown(self, distance):
        offset = pyclipper.PyclipperOffset(arc_tolerance=SAG * FINENESS)
        offset.AddPaths(self.figures, pyclipper.JT_ROUND, pyclipper.ET_CLOSEDPOLYGON)
        return Shape(offset.Execute(distance * FINENESS))

    def hollow(self, width):
        """Only the rim, that wide inward."""
        return self - self.grown(-width)

    def over(self, other, gap=1):
        """This shape in front of the other, with a gap around it."""
        return other - self.grown(gap) + self


class _Flattener(BasePen):
    STEPS = 12

    def __init__(self, glyphs=None):
        super().__init__(glyphs)
        self.figures = []

    def _moveTo(self, point):
        self.figures.append([point])

    def _lineTo(self, point):
        self.figures[-1].append(point)

    def _curveToOne(self, b, c, d):
        a = self.figures[-1][-1]
        for step in range(1, self.STEPS + 1):
            t = step / self.STEPS
            weights = (1 - t) ** 3, 3 * t * (1 - t) ** 2, 3 * t * t * (1 - t), t**3
            self._lineTo(tuple(sum(w * p[axis] for w, p in zip(weights, (a, b, c, d))) for axis in (0, 1)))

    def _closePath(self):
        self._lineTo(self.figures[-1][0])


def _figures(path):
    """The polylines of SVG path data, or of one list of points."""
    if not isinstance(path, str):
        return [list(path)]
    pen = _Flattener()
    parse_path(path, pen)
    return pen.figures


def filled(figures):
    return Shape(pyclipper.SimplifyPolygons([_scaled(figure) for figure in figures], NON_ZERO))


def fill(path):
    return filled(_figures(path))


def stroke(path, width, square=False):
    offset = pyclipper.PyclipperOffset(arc_tolerance=SAG * FINENESS)
    style = (pyclipper.JT_MITER, pyclipper.ET_OPENSQUARE) if square else (pyclipper.JT_ROUND, pyclipper.ET_OPENROUND)
    offset.AddPaths([_scaled(figure) for figure in _figures(path)], *style)
    return Shape(offset.Execute(width / 2 * FINENESS))


def box(left, top, right, bottom, radius=0):
    if radius:
        return box(left + radius, top + radius, right - radius, bottom - radius).grown(radius)
    return fill([(left, top), (right, top), (right, bottom), (left, bottom)])


def disc(x, y, rx, ry=None):
    angles = (step * math.tau / 64 for step in range(64))
    return fill((x + rx * math.cos(angle), y + (ry or rx) * math.sin(angle)) for angle in angles)


def plot(function, left, right):
    """The points of a function of 0..1, spread from left to right."""
    return [(left + (right - left) * step / 120, function(step / 120)) for step in range(121)]


def union(shapes):
    return sum(shapes, Shape())


class Source:
    """A font by others whose glyphs we borrow."""

    def __init__(self, file, style_sheet=None):
        self.font = TTFont(file)
        self.codes = {}
        if style_sheet:
            with open(style_sheet, encoding="utf-8") as sheet:
                rules = re.findall(r'\.mdi-([\w-]+):+before\s*{\s*content:\s*"\\(\w+)"', sheet.read())
            self.codes = {name: int(code, 16) for name, code in rules}

    def text(self, text, em):
        """The pen starts at the origin."""
        glyphs, names = self.font.getGlyphSet(), self.font.getBestCmap()
        unit = em / self.font["head"].unitsPerEm
        shape, pen_x = Shape(), 0
        for character in text:
            glyph, pen = glyphs[names[ord(character)]], _Flattener(glyphs)
            glyph.draw(pen)
            shape += filled([((pen_x + x) * unit, -y * unit) for x, y in figure] for figure in pen.figures)
            pen_x += glyph.width
        return shape

    def icon(self, name, em=24):
        """In the middle of a square of that size."""
        return self.text(chr(self.codes[name]), em).centred(em / 2, em / 2)
