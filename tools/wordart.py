#!/usr/bin/python3
"""Words drawn as SVG paths from the DejaVu Sans Bold outlines.

The game's pictures may not carry <text> (the SVG reader draws no fonts), so
words baked into pictures are glyph outlines turned into <path> data here.

Usage:
  tools/wordart.py                 rewrite the words of the menu word buttons
                                   (tools/artgen/words.json), fitted to the face
                                   of content/art/menu/btn_plain.svg; `make art`
                                   lays them over that button as
                                   content/art/menu/b1_eng.svg ... b3_rus.svg
  tools/wordart.py "Some words" [SIZE]
                                   print one <path> element for the words,
                                   SIZE pixels per em (default 64), centred on x 0
                                   with the baseline at y 0

Needs python3-fonttools (Debian package) and fonts-dejavu-core.
"""
import json
import os
import re
import sys

from fontTools.pens.svgPathPen import SVGPathPen
from fontTools.pens.transformPen import TransformPen
from fontTools.ttLib import TTFont

FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
MENU = os.path.join(ROOT, "content", "art", "menu")
WORDS = os.path.join(ROOT, "tools", "artgen", "words.json")

# Word buttons of the main menu: (file stem, English, Russian).
BUTTONS = [
    ("b1", "Start", "Начать"),
    ("b2", "Levels", "Уровни"),
    ("b3", "Options", "Настройки"),
]
INK = "#1d2547"  # the palette's night blue


def _num(v):
    s = "%.2f" % v
    s = s.rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


class _RoundPen(SVGPathPen):
    """SVGPathPen with short, plain (non-exponent) numbers."""

    def __init__(self, glyphset):
        super().__init__(glyphset, ntos=_num)


class Font:
    def __init__(self, path=FONT):
        self.tt = TTFont(path)
        self.glyphs = self.tt.getGlyphSet()
        self.cmap = self.tt.getBestCmap()
        self.hmtx = self.tt["hmtx"]
        self.upem = self.tt["head"].unitsPerEm
        self.cap = getattr(self.tt["OS/2"], "sCapHeight", 0) or int(self.upem * 0.73)

    def _glyph(self, ch):
        name = self.cmap.get(ord(ch))
        if name is None:
            raise SystemExit("no glyph for %r in %s" % (ch, FONT))
        return name

    def width(self, text, size):
        """Advance width of the words in pixels at SIZE pixels per em."""
        return sum(self.hmtx[self._glyph(c)][0] for c in text) * size / self.upem

    def cap_height(self, size):
        return self.cap * size / self.upem

    def path_d(self, text, size, x, baseline, anchor="middle"):
        """Path data of TEXT with its baseline at BASELINE; X is the start,
        middle or end of the words according to ANCHOR."""
        s = size / self.upem
        w = self.width(text, size)
        if anchor == "middle":
            x -= w / 2
        elif anchor == "end":
            x -= w
        pen = _RoundPen(self.glyphs)
        pen_x = x
        for c in text:
            name = self._glyph(c)
            tp = TransformPen(pen, (s, 0, 0, -s, pen_x, baseline))
            self.glyphs[name].draw(tp)
            pen_x += self.hmtx[name][0] * s
        return pen.getCommands()


def _svg_size(svg):
    m = re.search(r'viewBox="0 0 ([0-9.]+) ([0-9.]+)"', svg)
    return float(m.group(1)), float(m.group(2))


def build_buttons():
    base_file = os.path.join(MENU, "btn_plain.svg")
    with open(base_file, encoding="utf-8") as f:
        base = f.read()
    vw, vh = _svg_size(base)
    # The face of the button lies above its lip: the words centre on it.
    m = re.search(r"<!-- face ([0-9.]+) ([0-9.]+) -->", base)
    face_top, face_bottom = (float(m.group(1)), float(m.group(2))) if m else (0, vh)
    font = Font()
    words = [w for _, e, r in BUTTONS for w in (e, r)]
    size = 66.0
    widest = max(font.width(w, 1.0) for w in words)
    size = min(size, vw * 0.76 / widest)  # one size for every word button
    baseline = (face_top + face_bottom) / 2 + font.cap_height(size) / 2
    words = {}
    for stem, eng, rus in BUTTONS:
        for lang, word in (("eng", eng), ("rus", rus)):
            words["%s_%s" % (stem, lang)] = font.path_d(word, size, vw / 2, baseline)
    with open(WORDS, "w", encoding="utf-8") as f:
        json.dump(words, f, indent=1, ensure_ascii=False)
        f.write("\n")
    print("wrote", os.path.relpath(WORDS, ROOT), "(`make art` lays the words over the button)")


def main(argv):
    if len(argv) > 1:
        size = float(argv[2]) if len(argv) > 2 else 64.0
        print('<path fill="%s" d="%s"/>' % (INK, Font().path_d(argv[1], size, 0, 0)))
    else:
        build_buttons()


if __name__ == "__main__":
    main(sys.argv)
