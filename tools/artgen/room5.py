#!/usr/bin/python3
"""Room 5's pictures under content/art/story, added to index.json beside the others (after gen.py:
make_art.py runs both)."""
import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from svg import *  # noqa
import svg as S

ROOT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
    os.path.dirname(os.path.abspath(__file__)), "..", "..", "content", "art")
PX = 120

WOOD = mix(GOLD, NIGHT, 0.55)
WOOD_L = mix(WOOD, CREAM, 0.25)
WOOD_D = mix(WOOD, NIGHT, 0.45)
FLAME_O = mix(GOLD, RED, 0.45)
CLAY = mix(CORAL, RED, 0.35)
CLAY_D = mix(CLAY, NIGHT, 0.35)
CLAY_L = mix(CLAY, CREAM, 0.3)
LEAF = MOSS
LEAF_L = mix(MOSS, CREAM, 0.3)
LEAF_D = mix(MOSS, NIGHT, 0.35)
BARK = mix(WOOD, DUSK, 0.3)
WALL = mix(CREAM, DUSK, 0.35)
WALL_D = mix(WALL, NIGHT, 0.3)
ROOF = mix(RED, DUSK, 0.45)
ASH = mix(STONE, NIGHT, 0.2)
SOIL = mix(mix(DUSK, NIGHT, 0.62), STONE, 0.12)


def world(rel, vw, vh, body, defs=(), note=None):
    save(ROOT, rel, vw, vh, vw * PX / 100, vh * PX / 100, body, defs, world=(vw / 100, vh / 100), note=note)


def logs():
    return [
        g([rect(-40, -8, 80, 16, WOOD, rx=8), rect(-40, -8, 80, 5, WOOD_L, rx=2.5),
           circle(38, 0, 6, WOOD_L), circle(38, 0, 3, WOOD_D)], transform="translate(45 66) rotate(-14)"),
        g([rect(-40, -8, 80, 16, WOOD_D, rx=8), rect(-40, -8, 80, 5, WOOD, rx=2.5),
           circle(-38, 0, 6, WOOD), circle(-38, 0, 3, WOOD_D)], transform="translate(45 66) rotate(14)"),
    ]


def flame_d(cx, base, w, h):
    return ("M%s %s C%s %s %s %s %s %s C%s %s %s %s %s %s Z" % (
        n(cx), n(base), n(cx - w), n(base - h * 0.15), n(cx - w * 0.35), n(base - h * 0.6), n(cx), n(base - h),
        n(cx + w * 0.35), n(base - h * 0.6), n(cx + w), n(base - h * 0.15), n(cx), n(base)))


def campfire():
    glow = rad("glow", 45, 50, 44, [(0, GOLD, 0.55), (1, GOLD, 0)])
    body = [ellipse(45, 50, 44, 30, "url(#glow)")]
    body += [path(flame_d(45, 64, 26, 58), RED), path(flame_d(45, 64, 19, 44), FLAME_O),
             path(flame_d(45, 64, 11, 28), GOLD), path(flame_d(31, 64, 8, 24), FLAME_O),
             path(flame_d(60, 64, 8, 26), FLAME_O)]
    body += logs()
    world("story/campfire", 90, 80, g(body), [glow], note="burning; the logs rest on the bottom edge")
    out = [ellipse(45, 70, 34, 7, ASH)]
    out += logs()
    out += [ellipse(45, 60, 16, 5, mix(ASH, NIGHT, 0.4)),
            stroke("M40 52 C32 42 48 36 40 24 C34 16 44 10 40 2", CREAM, 3, stroke_opacity=0.35),
            stroke("M54 50 C48 42 60 36 54 26", CREAM, 2.5, stroke_opacity=0.25)]
    world("story/campfire_out", 90, 80, g(out), note="put out by the rain; same box as the campfire")
    glow2 = rad("glow2", 25, 42, 25, [(0, GOLD, 0.6), (1, GOLD, 0)])
    world("story/flame", 50, 70, g([circle(25, 42, 25, "url(#glow2)"), path(flame_d(25, 66, 18, 60), RED),
                                    path(flame_d(25, 66, 12, 44), FLAME_O), path(flame_d(25, 66, 6, 26), GOLD)]),
          [glow2], note="the flame the finger carries; its base at the bottom centre")


def detector():
    body = [rect(58, 8, 12, 24, STONE, rx=3),
            ellipse(34, 20, 30, 17, mix(CREAM, STONE, 0.15)), ellipse(34, 17, 26, 12, CREAM),
            circle(34, 17, 5, STONE), circle(50, 13, 3, RED),
            stroke("M14 26 L22 26 M28 28 L40 28 M46 26 L54 26", STONE, 2)]
    world("story/detector", 70, 40, g(body), note="the fire detector, fixed to a wall on its right")


def rain():
    drops = []
    import random
    rng = random.Random(55)
    for i in range(36):
        x, y = rng.uniform(5, 195), rng.uniform(0, 200)
        ln = rng.uniform(14, 26)
        for dx in (0, -200, 200):
            for dy in (0, -200, 200):
                x0, y0 = x + dx, y + dy
                if -30 < x0 < 230 and -30 < y0 < 230:
                    drops.append(stroke("M%s %s L%s %s" % (n(x0), n(y0), n(x0 - 4), n(y0 + ln)),
                                        mix(CREAM, STONE, 0.4), 2.2, stroke_opacity=0.55))
    world("story/rain", 200, 200, g(drops), note="falling streaks; tiles seamlessly both ways")


def pot():
    body = [path("M4 6 L86 6 L86 16 L80 16 L72 60 L18 60 L10 16 L4 16 Z", CLAY),
            rect(4, 4, 82, 13, CLAY_L, rx=3), rect(8, 4, 74, 4, mix(SOIL, NIGHT, 0.1), rx=2),
            path("M14 20 L76 20 L74 28 L16 28 Z", CLAY_D, fill_opacity=0.5),
            stroke("M24 34 L28 54", CLAY_L, 3, stroke_opacity=0.5)]
    world("story/pot", 90, 60, g(body), note="the flower pot; stands on its bottom edge, soil at the top")
    sprout = [stroke("M20 40 C20 30 19 24 20 16", LEAF_D, 3.5),
              path("M20 18 C10 18 4 10 4 4 C12 4 20 8 20 18 Z", LEAF),
              path("M20 16 C28 16 36 10 36 2 C28 2 20 6 20 16 Z", LEAF_L)]
    world("story/sprout", 40, 40, g(sprout), note="the sprout; its stem ends at the bottom centre")


def tree():
    # 1.8 wide, 4.4 tall: the crown's flat top is the top edge (the hero stands on it), the trunk
    # runs down to the bottom edge, where the pot or the ground hides it.
    body = [path("M80 80 L100 80 L104 440 L76 440 Z", BARK),
            stroke("M90 90 L90 430", mix(BARK, NIGHT, 0.3), 3),
            stroke("M92 150 C110 130 120 120 128 100", BARK, 8),
            stroke("M88 200 C70 180 60 160 54 140", BARK, 7),
            path("M6 10 Q6 2 14 2 L166 2 Q174 2 174 10 Q178 58 130 74 Q90 92 50 74 Q2 58 6 10 Z", LEAF_D),
            path("M10 8 Q10 4 16 4 L164 4 Q170 4 170 8 Q170 44 130 58 Q90 72 50 58 Q10 44 10 8 Z", LEAF),
            rect(6, 0, 168, 10, LEAF_L, rx=5),
            circle(40, 30, 6, LEAF_L, fill_opacity=0.6), circle(120, 40, 8, LEAF_L, fill_opacity=0.5),
            circle(80, 22, 5, LEAF_L, fill_opacity=0.6)]
    world("story/tree", 180, 440, g(body), note="the pot's tree; the crown's flat top on the top edge, 1.8 wide")


def sun():
    rays = []
    for i in range(12):
        a = i * 30
        x1, y1 = rot(60, 14, a, 60, 60)
        x2, y2 = rot(60, 2, a, 60, 60)
        rays.append(stroke("M%s %s L%s %s" % (n(x1), n(y1), n(x2), n(y2)), GOLD, 6))
    glow = rad("sunglow", 60, 60, 60, [(0, GOLD, 0.5), (1, GOLD, 0)])
    body = [circle(60, 60, 60, "url(#sunglow)")] + rays + [circle(60, 60, 36, GOLD),
                                                          circle(50, 50, 18, mix(GOLD, CREAM, 0.5), fill_opacity=0.6)]
    world("story/sun", 120, 120, g(body), [glow], note="the dial's sun; the ring and rays say it can be turned")


def house():
    # 2.8 wide, 3.0 tall; the door's centre 1.8 from the left edge
    w, h = 280, 300
    body = [rect(12, 110, 256, 190, WALL), rect(12, 110, 256, 12, WALL_D, fill_opacity=0.6),
            poly([(0, 122), (140, 8), (280, 122)], ROOF), poly([(22, 112), (140, 20), (258, 112)], mix(ROOF, CREAM, 0.15)),
            rect(200, 20, 26, 60, mix(STONE, DUSK, 0.3)),
            rect(140, 190, 80, 110, WOOD_D, rx=6), rect(146, 196, 68, 104, WOOD, rx=4),
            circle(204, 250, 5, GOLD),
            rect(40, 160, 64, 56, mix(NIGHT, GOLD, 0.3), rx=4), stroke("M72 160 L72 216 M40 188 L104 188", WALL_D, 5),
            rect(34, 214, 76, 8, WALL_D, rx=3)]
    world("story/house", w, h, g(body), note="the house; stands on its bottom edge, its door centred 1.8 from the left")
    c = 50
    btn = [circle(c, c, 46, NIGHT, fill_opacity=0.55, stroke=CREAM, stroke_width=5.0),
           rect(54, 26, 22, 48, "none", stroke=CREAM, stroke_width=5.0, rx=3),
           stroke("M22 50 L48 50 M38 38 L50 50 L38 62", CREAM, 6)]
    world("story/door_enter", 100, 100, g(btn), note="the house door's action button: go in")


def main():
    campfire()
    detector()
    rain()
    pot()
    tree()
    sun()
    house()
    path_ = os.path.join(ROOT, "index.json")
    with open(path_, encoding="utf-8") as f:
        idx = json.load(f)
    idx["pictures"].update(S.INDEX)
    items = sorted(idx["pictures"].items())
    lines = ['{', ' "scale": %s,' % json.dumps(idx["scale"], ensure_ascii=False), ' "pictures": {']
    for i, (k, v) in enumerate(items):
        lines.append('  %s: %s%s' % (json.dumps(k), json.dumps(v, ensure_ascii=False), "," if i + 1 < len(items) else ""))
    lines += [' }', '}']
    with open(path_, "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")
    print(len(S.INDEX), "pictures")


if __name__ == "__main__":
    main()
