#!/usr/bin/python3
"""Generates most of the game's pictures under content/art (story/, ui/, menu/) and index.json.

make_art.py (`make art`) runs it, with room5.py, and adds the word buttons and the drawn pictures."""
import json
import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from svg import *  # noqa
import svg as S
from chars import hero, girl, face, HERO, GREY, GIRL

ROOT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
    os.path.dirname(os.path.abspath(__file__)), "..", "..", "content", "art")
PX = 120  # natural pixels per world unit (the story camera shows 16 units over 1920 px)

SOIL = mix(mix(DUSK, NIGHT, 0.62), STONE, 0.12)
SOIL_D = mix(DUSK, NIGHT, 0.78)
MOSS_L = mix(MOSS, CREAM, 0.28)
MOSS_D = mix(MOSS, NIGHT, 0.4)
STONE_L = mix(STONE, CREAM, 0.3)
STONE_D = mix(STONE, NIGHT, 0.45)
GOLD_L = mix(GOLD, CREAM, 0.55)
GOLD_D = mix(GOLD, DUSK, 0.4)
RED_L = mix(RED, CORAL, 0.55)
RED_D = mix(RED, NIGHT, 0.35)
CREAM_D = mix(CREAM, DUSK, 0.22)
DUSK_D = mix(DUSK, NIGHT, 0.4)


def world(rel, vw, vh, body, defs=(), note=None):
    """A world sprite whose viewBox is in hundredths of a world unit."""
    save(ROOT, rel, vw, vh, vw * PX / 100, vh * PX / 100, body, defs,
         world=(vw / 100, vh / 100), note=note)


def uiart(rel, w, h, body, defs=(), note=None, ui=None):
    save(ROOT, rel, w, h, w, h, body, defs, ui=ui or (w, h), note=note)


def circ_d(cx, cy, r):
    return "M%s %s A%s %s 0 1 0 %s %s A%s %s 0 1 0 %s %s Z" % (
        n(cx - r), n(cy), n(r), n(r), n(cx + r), n(cy), n(r), n(r), n(cx - r), n(cy))


def ring_d(cx, cy, r1, r2):
    return circ_d(cx, cy, r1) + " " + circ_d(cx, cy, r2)


# ---------------------------------------------------------------- characters
def characters():
    note = "feet at the bottom edge, facing right; flip for left"
    for pose in ("stand", "walk1", "walk2", "air"):
        world("story/hero_" + pose, 80, 100, hero(HERO, pose), note=note)
        world("story/girl_" + pose, 80, 100, girl(GIRL, pose), note=note)
    # corpse: the hero on his back, greyed, turned a quarter to the left
    body = g([hero(GREY, "lie", eyes="x", tail="none")], transform="translate(-1 63) rotate(-90)")
    world("story/corpse", 100, 52, body, note="lying hero, back on the bottom edge")


# ---------------------------------------------------------------- key and door
def key_shape(main, light, dark, teeth="true", bow_ry=14.0, sparkle=False):
    out = []
    if bow_ry == 14.0:
        ring = ring_d(17, 23, 14, 6)
    else:
        ring = ("M3 23 A14 %s 0 1 0 31 23 A14 %s 0 1 0 3 23 Z " % (n(bow_ry), n(bow_ry))) + circ_d(17, 23, 6)
    out.append(path(ring, main, fill_rule="evenodd"))
    out.append(stroke("M7.5 15 A11 11 0 0 1 17 11.6", light, 3))
    out.append(path("M29 18.5 L84 18.5 Q87 18.5 87 21.5 L87 24.5 Q87 27.5 84 27.5 L29 27.5 Z", main))
    out.append(rect(27, 15.5, 6, 15, dark, rx=2))
    out.append(rect(35, 19.5, 49, 2.6, light, rx=1.3))
    if teeth == "true":
        out.append(path("M63 26 L70 26 L70 35 Q70 37 68 37 L65 37 Q63 37 63 35 Z", main))
        out.append(path("M75 26 L83 26 L83 38.5 Q83 40.5 81 40.5 L77 40.5 Q75 40.5 75 38.5 Z", main))
        out.append(rect(63, 27.5, 7, 2, dark, fill_opacity=0.6))
        out.append(rect(75, 27.5, 8, 2, dark, fill_opacity=0.6))
    else:  # the fake: three thin, even teeth
        for x in (61, 69, 77):
            out.append(path("M%d 26 L%d 26 L%d 34 L%d 34 Z" % (x, x + 5, x + 5, x), main))
            out.append(rect(x, 27.5, 5, 2, dark, fill_opacity=0.6))
    if sparkle:
        out.append(poly(star_pts(8, 6, 5.5, 1.4, 4, -90), CREAM))
    return out


def keys():
    world("story/key", 90, 46, g(key_shape(GOLD, GOLD_L, GOLD_D, sparkle=True)),
          note="pickup key; bow at the left")
    save(ROOT, "story/key_held", 90, 46, 54, 27.6, g(key_shape(GOLD, GOLD_L, GOLD_D)), world=(0.45, 0.23),
         note="the key carried in the hands: half the pickup key")
    pale = mix(GOLD, CREAM, 0.45)
    world("story/fake_key", 90, 46, g(key_shape(pale, mix(pale, CREAM, 0.6), mix(pale, STONE, 0.5),
                                                teeth="fake", bow_ry=12.5, sparkle=True)),
          note="paler gold, oval bow, three even teeth")


def door(open_):
    out = []
    arch_o = "M4 220 L4 64 A56 56 0 0 1 116 64 L116 220 Z"
    out.append(path(arch_o, STONE))
    # stone joints on the frame
    joints = ["M4 110 L18 110", "M4 160 L18 160", "M102 110 L116 110", "M102 160 L116 160",
              "M10 34 L22 44", "M110 34 L98 44", "M60 8 L60 22", "M32 14 L38 27", "M88 14 L82 27"]
    for j in joints:
        out.append(stroke(j, STONE_D, 2.4, cap="butt"))
    out.append(stroke("M8 64 A52 52 0 0 1 112 64", STONE_L, 3, stroke_opacity=0.7, cap="butt"))
    inner = "M18 220 L18 66 A42 42 0 0 1 102 66 L102 220 Z"
    if not open_:
        out.append(path(inner, DUSK))
        for x in (39, 60, 81):
            out.append(stroke("M%d %d L%d 220" % (x, 26 if x == 60 else 31, x), DUSK_D, 2.2, cap="butt"))
        out.append(path("M18 66 A42 42 0 0 1 30 36.4 L30 220 L18 220 Z", DUSK_D, fill_opacity=0.45))
        for y in (92, 178):
            out.append(rect(18, y, 84, 9, NIGHT, fill_opacity=0.55))
            for x in (26, 94):
                out.append(circle(x, y + 4.5, 2.2, STONE_L))
        # lock plate and keyhole
        out.append(rect(72, 122, 20, 30, GOLD, rx=5))
        out.append(rect(73.5, 123.5, 17, 4, GOLD_L, rx=2))
        out.append(circle(82, 133, 3.6, NIGHT))
        out.append(poly([(80.2, 134), (83.8, 134), (85, 145), (79, 145)], NIGHT))
    else:
        out.append(path(inner, NIGHT))
        out.append(path(inner, "url(#glow)"))
        out.append(path("M18 220 L18 66 A42 42 0 0 1 24 44.8 L24 220 Z", mix(NIGHT, DUSK, 0.25)))
        # the door leaf, swung inwards and seen almost edge-on
        out.append(path("M18 66 L34 74 L34 208 L18 220 Z", DUSK))
        out.append(path("M18 66 L22 68 L22 217 L18 220 Z", DUSK_D))
        out.append(rect(24, 104, 10, 7, NIGHT, fill_opacity=0.5))
        out.append(rect(24, 180, 10, 7, NIGHT, fill_opacity=0.5))
        out.append(path("M18 210 L102 210 L102 220 L18 220 Z", NIGHT, fill_opacity=0.5))
    out.append(rect(0, 212, 120, 8, STONE_D))
    out.append(rect(0, 212, 120, 2.5, STONE_L, fill_opacity=0.6))
    defs = [lin("glow", 0, 60, 0, 220, [(0, DUSK, 0.0), (0.6, DUSK, 0.35), (1, CORAL, 0.35)])] if open_ else ()
    return out, defs


def doors():
    b, d = door(False)
    world("story/door_closed", 120, 220, g(b), d, note="stands on its bottom edge; threshold 0.08 high")
    b, d = door(True)
    world("story/door_open", 120, 220, g(b), d, note="same frame as door_closed")


# ---------------------------------------------------------------- tiles
def pebbles(rng, count, x0, x1, y0, y1, rmin, rmax, col, hi, wrap=100):
    out = []
    for _ in range(count):
        x, y = rng.uniform(x0, x1), rng.uniform(y0, y1)
        rx = rng.uniform(rmin, rmax)
        ry = rx * rng.uniform(0.55, 0.8)
        for dx in (-wrap, 0, wrap):
            xx = x + dx
            if xx + rx < 0 or xx - rx > wrap:
                continue
            out.append(ellipse(xx, y, rx, ry, col))
            out.append(ellipse(xx - rx * 0.25, y - ry * 0.35, rx * 0.45, ry * 0.3, hi, fill_opacity=0.5))
    return out


def bumpy_edge(y, amp, period, width=100, phase=0.0, down=True):
    """Wavy line from x 0 to width made of quadratic bumps (seamless when period divides width)."""
    d = "M0 %s" % n(y)
    k = int(round(width / period))
    for i in range(k):
        x0 = i * period
        d += " Q%s %s %s %s" % (n(x0 + period / 2), n(y + (amp if down else -amp)), n(x0 + period), n(y))
    return d


def tiles():
    rng = random.Random(7)
    # ground: grass on top, dusky soil with pebbles below (seamless left-right)
    out = [rect(0, 0, 100, 100, SOIL)]
    out += pebbles(rng, 7, 4, 96, 40, 95, 3.5, 7, STONE_D, STONE)
    out.append(path(bumpy_edge(22, 9, 20) + " L100 0 L0 0 Z", MOSS))
    out.append(path(bumpy_edge(20, -5, 25) + " L100 26 " + " ".join(
        "Q%s %s %s 26" % (n(100 - i * 25 - 12.5), n(33), n(100 - (i + 1) * 25)) for i in range(4)) + " Z",
        MOSS_D, fill_opacity=0.0))
    out.append(rect(0, 0, 100, 5, MOSS_L))
    for x in (10, 30, 50, 70, 90):
        out.append(ellipse(x, 24, 6, 3, MOSS_D, fill_opacity=0.7))
    world("story/ground", 100, 100, g(out), note="grass top edge; tiles seamlessly left-right (and stacks)")
    rng = random.Random(11)
    out = [rect(0, 0, 100, 100, SOIL)]
    for y0 in (0, 50):
        out += pebbles(rng, 4, 0, 100, y0 + 8, y0 + 42, 3.5, 7, STONE_D, STONE)
    world("story/ground_fill", 100, 100, g(out), note="soil without grass; tiles seamlessly both ways")
    # wall: stone bricks, 4 rows, half-brick offset; seamless both ways
    rng = random.Random(3)
    out = [rect(0, 0, 100, 100, STONE_D)]
    for row in range(4):
        y = row * 25
        off = 0 if row % 2 == 0 else 25
        tints = [rng.choice([None, None, (NIGHT, 0.1), (CREAM, 0.08), (DUSK, 0.12)]) for _ in range(2)]
        for i in range(-1, 3):
            x = off + i * 50
            tint = tints[i % 2]
            out.append(rect(x + 1.5, y + 1.5, 47, 22, STONE, rx=3))
            if tint:
                out.append(rect(x + 1.5, y + 1.5, 47, 22, tint[0], rx=3, fill_opacity=tint[1]))
            out.append(rect(x + 3.5, y + 2.5, 43, 3, STONE_L, rx=1.5, fill_opacity=0.7))
            out.append(rect(x + 1.5, y + 19.5, 47, 4, STONE_D, rx=2, fill_opacity=0.5))
    # a little moss on two bricks (inside, so the tile stays seamless)
    out.append(path("M56 26.5 Q62 31 70 27.5 Q76 32 84 26.5 Z", MOSS))
    out.append(path("M9 76.5 Q14 80 20 77 Q25 81 32 76.5 Z", MOSS))
    world("story/wall", 100, 100, g(out), note="tiles seamlessly both ways")
    # platform: floating slab, seamless left-right
    out = [path("M0 10 L100 10 L100 34 " + " ".join(
        "Q%s %s %s %s" % (n(100 - i * 25 - 12.5), n(40), n(100 - (i + 1) * 25), n(34)) for i in range(4)) + " Z",
        STONE)]
    out.append(rect(0, 27, 100, 7, STONE_D, fill_opacity=0.7))
    for x in (25, 75):
        out.append(stroke("M%d 12 L%d 33" % (x, x), STONE_D, 2.2, cap="butt"))
    out.append(rect(0, 12, 100, 3, STONE_L, fill_opacity=0.7))
    out.append(path(bumpy_edge(12, 5, 12.5) + " L100 0 L100 3 Q75 -1 50 3 Q25 -1 0 3 Z", MOSS))
    out.append(path("M0 2 Q25 -1 50 2 Q75 -1 100 2 L100 4.5 L0 4.5 Z", MOSS_L))
    out.append(path("M12 14 Q14 22 16 14 Z M58 14 Q61 25 64 14 Z M86 14 Q88 20 90 14 Z", MOSS))
    world("story/platform", 100, 40, g(out), note="top surface at y 0.03 from the top; tiles left-right")
    # spikes
    out = []
    for i in range(4):
        x = i * 25
        out.append(poly([(x + 1, 44), (x + 12.5, 2), (x + 12.5, 44)], RED_L))
        out.append(poly([(x + 12.5, 2), (x + 24, 44), (x + 12.5, 44)], RED_D))
        out.append(poly([(x + 12.5, 2), (x + 10.3, 10), (x + 12.5, 12)], CREAM))
    out.append(rect(0, 40, 100, 10, STONE_D))
    out.append(rect(0, 40, 100, 2.5, STONE, fill_opacity=0.8))
    world("story/spikes", 100, 50, g(out), note="points up, base on the bottom edge; tiles left-right")


# ---------------------------------------------------------------- backdrops
def sky_defs(id_, h, top=NIGHT, mid=None, bottom=None):
    mid = mid or mix(NIGHT, DUSK, 0.62)
    bottom = bottom or mix(DUSK, CORAL, 0.42)
    return lin(id_, 0, 0, 0, h, [(0, top, 1), (0.55, mid, 1), (1, bottom, 1)])


def stars(rng, count, w, h, margin=20):
    out = []
    for _ in range(count):
        x, y = rng.uniform(margin, w - margin), rng.uniform(margin, h)
        r = rng.choice([1.6, 2.2, 2.2, 3, 4])
        op = rng.uniform(0.35, 0.9) * (1 - y / (h * 1.6))
        if r >= 4:
            out.append(poly(star_pts(x, y, 9, 2, 4), CREAM, fill_opacity=round(op, 2)))
        else:
            out.append(circle(x, y, r, CREAM, fill_opacity=round(op, 2)))
    return out


def hills(w, base, amps, seed, col, **a):
    rng = random.Random(seed)
    pts = []
    k = len(amps)
    d = "M0 %s" % n(base - amps[0])
    step = w / (k - 1)
    for i in range(1, k):
        x0, x1 = (i - 1) * step, i * step
        y1 = base - amps[i]
        d += " Q%s %s %s %s" % (n((x0 + x1) / 2), n(base - (amps[i - 1] + amps[i]) / 2 - rng.uniform(20, 50)),
                               n(x1), n(y1))
    d += " L%s %s L0 %s Z" % (n(w), n(base + 2000), n(base + 2000))
    return path(d, col, **a)


def fern(x, y, h, col, lean=0.0, **a):
    """A fern frond: a curled stem with leaflets, as filled shapes."""
    out = []
    pts = []
    for i in range(13):
        t = i / 12
        px = x + lean * h * t * t + math.sin(t * 2.2) * h * 0.12
        py = y - h * t
        pts.append((px, py))
    d = "M" + " L".join("%s %s" % (n(px), n(py)) for px, py in pts)
    out.append(stroke(d, col, max(2.0, h * 0.035), **a))
    for i in range(1, 11):
        t = i / 12
        px, py = pts[i]
        L = h * 0.28 * (1 - t) + h * 0.05
        for side in (-1, 1):
            ang = math.radians(-90 + side * 62 + lean * 20)
            ex, ey = px + L * math.cos(ang) * 1.0, py + L * math.sin(ang)
            mx, my = (px + ex) / 2, (py + ey) / 2
            nx, ny = -(ey - py), (ex - px)
            nn = math.hypot(nx, ny) or 1
            wdt = L * 0.22
            out.append(path("M%s %s Q%s %s %s %s Q%s %s %s %s Z" % (
                n(px), n(py), n(mx + nx / nn * wdt), n(my + ny / nn * wdt), n(ex), n(ey),
                n(mx - nx / nn * wdt), n(my - ny / nn * wdt), n(px), n(py)), col, **a))
    # the curl at the tip
    tx, ty = pts[-1]
    out.append(stroke("M%s %s q%s %s %s %s q%s %s %s %s" % (
        n(tx), n(ty), n(h * 0.06), n(-h * 0.06), n(h * 0.1), n(0), n(h * 0.03), n(h * 0.05), n(-h * 0.03),
        n(h * 0.05)), col, max(2.0, h * 0.03), **a))
    return g(out)


def moon(cx, cy, r):
    return g([
        circle(cx, cy, r * 2.3, CREAM, fill_opacity=0.05),
        circle(cx, cy, r * 1.5, CREAM, fill_opacity=0.07),
        circle(cx, cy, r, CREAM),
        circle(cx - r * 0.3, cy - r * 0.1, r * 0.18, CREAM_D, fill_opacity=0.5),
        circle(cx + r * 0.25, cy + r * 0.35, r * 0.12, CREAM_D, fill_opacity=0.5),
        circle(cx + r * 0.35, cy - r * 0.35, r * 0.08, CREAM_D, fill_opacity=0.5),
    ])


def room_scene(w, h):
    rng = random.Random(21)
    out = [rect(0, 0, w, h, "url(#sky)")]
    out += stars(rng, 46, w, h * 0.55)
    out.append(moon(1230, 210, 56))
    out.append(hills(w, 760, [60, 140, 90, 170, 110, 60, 130, 80], 1, mix(DUSK, NIGHT, 0.3)))
    out.append(hills(w, 860, [90, 40, 110, 60, 30, 100, 70, 40, 90], 2, mix(DUSK, NIGHT, 0.6)))
    for x, hh, ln in ((140, 170, 0.3), (250, 120, -0.2), (1380, 190, -0.3), (1490, 130, 0.25), (780, 90, 0.2)):
        out.append(fern(x, 860, hh, mix(NIGHT, DUSK, 0.2), lean=ln))
    return out


def room_backdrops():
    w, h = 1600, 1050
    defs = [sky_defs("sky", h)]
    base = room_scene(w, h)
    # plain: soft grassy floor
    plain = list(base)
    plain.append(path(bumpy_edge(895, -16, 200, w) + " L%d %d L0 %d Z" % (w, h, h), MOSS))
    plain.append(rect(0, 958, w, 100, SOIL))
    plain.append(path(bumpy_edge(956, 7, 40, w) + " L%d 940 L0 940 Z" % w, MOSS))
    plain.append(path(bumpy_edge(895, -16, 200, w) + " L%d 906 L0 906 Z" % w, MOSS_L))
    plain += grass_tufts(random.Random(44), w, 925, 950, MOSS_D, 34)
    rng = random.Random(5)
    plain += pebbles(rng, 14, 30, w - 30, 990, 1035, 8, 16, STONE_D, STONE, wrap=w)
    for i in range(22):
        x = 40 + i * 72 + rng.uniform(-20, 20)
        y = 922 + rng.uniform(-6, 8)
        c = rng.choice([CREAM, CORAL, GOLD_L])
        plain.append(stroke("M%s %s l0 -14" % (n(x), n(y + 10)), MOSS_D, 2.5))
        plain.append(circle(x, y - 6, 4.5, c))
    save(ROOT, "story/room1_bg_plain", w, h, w * PX / 100, h * PX / 100, g(plain), defs,
         world=(16, 10.5), note="safe side of the chapter-1 swipe: grass at the bottom")
    # spikes: a pit of big spikes along the bottom
    sp = list(base)
    sp.append(rect(0, 880, w, 170, "url(#pit)"))
    for row, (y0, hgt, wid, col_l, col_d, dx) in enumerate((
            (1000, 150, 80, mix(RED_L, NIGHT, 0.35), mix(RED_D, NIGHT, 0.45), 40),
            (1050, 190, 100, RED_L, RED_D, 0))):
        for i in range(-1, int(w / wid) + 1):
            x = i * wid + dx
            tip = (x + wid / 2, y0 - hgt)
            sp.append(poly([(x + 2, y0), tip, (x + wid / 2, y0)], col_l))
            sp.append(poly([tip, (x + wid - 2, y0), (x + wid / 2, y0)], col_d))
            if row == 1:
                sp.append(poly([tip, (tip[0] - 7, tip[1] + 26), (tip[0], tip[1] + 30)], CREAM))
    sp.append(rect(0, 1030, w, 20, SOIL_D))
    defs2 = defs + [lin("pit", 0, 880, 0, 1050, [(0, RED, 0), (0.5, RED, 0.25), (1, RED_D, 0.6)])]
    save(ROOT, "story/room1_bg_spikes", w, h, w * PX / 100, h * PX / 100, g(sp), defs2,
         world=(16, 10.5), note="deadly side of the chapter-1 swipe: spikes at the bottom")
    # sky
    rng = random.Random(9)
    skyb = [rect(0, 0, w, h, "url(#sky)")] + stars(rng, 60, w, h * 0.7)
    save(ROOT, "story/sky", w, h, w * PX / 100, h * PX / 100, g(skyb), defs,
         world=(16, 10.5), note="behind the rooms; stars keep off the side edges so it repeats left-right")


# ---------------------------------------------------------------- spring and pieces
def spring():
    out = []
    out.append(ellipse(50, 66, 30, 4, NIGHT, fill_opacity=0.35))
    out.append(path("M38 40 C36 52 35 60 33 66 L67 66 C65 60 64 52 62 40 Z", CREAM))
    out.append(path("M38 40 C36 52 35 60 33 66 L43 66 C42 58 42 50 44 40 Z", CREAM_D))
    out.append(path("M4 40 C4 14 28 4 50 4 C72 4 96 14 96 40 C90 46 10 46 4 40 Z", DUSK))
    out.append(path("M10 38 C14 44 86 44 90 38 C84 42 16 42 10 38 Z", DUSK_D))
    out.append(path("M14 26 C20 12 38 8 50 8 C40 12 26 18 14 26 Z", mix(DUSK, CREAM, 0.35)))
    for cx, cy, r in ((28, 24, 6), (52, 15, 7.5), (75, 25, 6.5), (44, 33, 4), (88, 35, 3.5), (13, 35, 3.5)):
        out.append(ellipse(cx, cy, r, r * 0.8, CREAM))
    out.append(path("M10 40 C30 48 70 48 90 40 C80 50 20 50 10 40 Z", mix(DUSK, NIGHT, 0.6)))
    world("story/spring", 100, 70, g(out), note="bouncy mushroom; stands on its bottom edge")


def arrow_tri(cx, cy, direction, size=1.0):
    """The pad's arrow: a rounded triangle, 84 px wide and 96 px tall at size 1."""
    hw, hh = 42 * size, 48 * size
    if direction == "right":
        pts = [(cx - hw + 8 * size, cy - hh), (cx + hw + 8 * size, cy), (cx - hw + 8 * size, cy + hh)]
    elif direction == "left":
        pts = [(cx + hw - 8 * size, cy - hh), (cx - hw - 8 * size, cy), (cx + hw - 8 * size, cy + hh)]
    else:  # up
        pts = [(cx - hh, cy + hw - 6 * size), (cx, cy - hw - 10 * size), (cx + hh, cy + hw - 6 * size)]
    return pts


def piece(direction, s=1.0, cx=55.0, cy=55.0, edge=True):
    pts = arrow_tri(cx, cy, direction, s)
    out = []
    out.append(path(rounded_poly_d([(x + 3 * s, y + 5 * s) for x, y in pts], 12 * s), NIGHT, fill_opacity=0.3))
    out.append(path(rounded_poly_d(pts, 12 * s), CREAM))
    # a lit face and a shaded face so it reads as a loose piece
    c = (sum(p[0] for p in pts) / 3, sum(p[1] for p in pts) / 3)
    shade = [pts[1], pts[2], c] if direction != "up" else [pts[1], pts[2], c]
    out.append(path(rounded_poly_d([((x - c[0]) * 0.82 + c[0], (y - c[1]) * 0.82 + c[1]) for x, y in shade], 4 * s),
                    CREAM_D, fill_opacity=0.55))
    if edge:
        out.append(path(rounded_poly_d(pts, 12 * s), "none", stroke=NIGHT, stroke_width=float(3 * s),
                        stroke_opacity=0.55))
    return out


def pieces():
    for d in ("left", "right"):
        save(ROOT, "story/arrow_%s_piece" % d, 110, 110, 110, 110, g(piece(d)), world=(110 / PX, 110 / PX),
              note="the pad's %s arrow as a loose piece: same size as the arrow on a 220 px pad at 120 px/unit" % d)


# ---------------------------------------------------------------- story UI
def glass_circle(c, r, alpha=1.0):
    return [
        circle(c, c + 5, r, NIGHT, fill_opacity=0.22 * alpha),
        circle(c, c, r, CREAM, fill_opacity=0.24 * alpha),
        path("M%s %s A%s %s 0 0 1 %s %s A%s %s 0 0 0 %s %s Z" % (
            n(c - r * 0.78), n(c - r * 0.25), n(r * 0.82), n(r * 0.82), n(c + r * 0.78), n(c - r * 0.25),
            n(r * 1.05), n(r * 1.05), n(c - r * 0.78), n(c - r * 0.25)), CREAM, fill_opacity=0.14 * alpha),
        circle(c, c, r - 3, "none", stroke=CREAM, stroke_width=5.0, stroke_opacity=0.75 * alpha),
    ]


def pad_glyph(direction, c=110):
    pts = arrow_tri(c, c, direction)
    return [path(rounded_poly_d([(x + 2, y + 5) for x, y in pts], 12), NIGHT, fill_opacity=0.3),
            path(rounded_poly_d(pts, 12), CREAM, fill_opacity=0.95)]


def socket(direction, c=110):
    pts = arrow_tri(c, c, direction, 1.04)
    return [path(rounded_poly_d(pts, 12), NIGHT, fill_opacity=0.45),
            path(rounded_poly_d([(x, y - 3) for x, y in pts], 12), "none", stroke=NIGHT, stroke_width=4.0,
                 stroke_opacity=0.4),
            dashes(rounded_poly_pts(pts, 12), 12, 9, CREAM, 3, stroke_opacity=0.55)]


def story_ui():
    for d, name in (("left", "pad_left"), ("right", "pad_right"), ("up", "pad_jump")):
        uiart("ui/" + name, 220, 220, g(glass_circle(110, 104) + pad_glyph(d)),
              note="pad button; the arrow matches story/arrow_*_piece")
    for d in ("left", "right"):
        uiart("ui/pad_%s_missing" % d, 220, 220, g(glass_circle(110, 104) + socket(d)),
              note="pad button whose arrow is missing: an empty socket")
    c = 70
    base = glass_circle(c, 64)
    ink = dict(fill=CREAM)
    uiart("ui/btn_help", 140, 140, g(base + [
        stroke("M52 54 C52 40 60 34 70 34 C81 34 89 41 89 51 C89 61 81 64 75 68 C71 71 70 74 70 80",
               CREAM, 13),
        circle(70, 100, 7.5, CREAM)]))
    uiart("ui/btn_pause", 140, 140, g(base + [rect(47, 40, 16, 60, CREAM, rx=5), rect(77, 40, 16, 60, CREAM, rx=5)]))
    # restart: a circular arrow
    r = 30
    a0, a1 = math.radians(-50), math.radians(235)
    sx, sy = c + r * math.cos(a0), c + r * math.sin(a0)
    ex, ey = c + r * math.cos(a1), c + r * math.sin(a1)
    arc = "M%s %s A%s %s 0 1 1 %s %s" % (n(sx), n(sy), n(r), n(r), n(ex), n(ey))
    hx, hy = sx, sy
    head = [(hx - 14, hy - 14), (hx + 17, hy - 13), (hx + 4, hy + 15)]
    head = [rot(x, y, 5, hx, hy) for x, y in head]
    uiart("ui/btn_restart", 140, 140, g(base + [stroke(arc, CREAM, 11, cap="butt"), poly(head, CREAM)]))
    # switch: two little heads and swap arrows
    def mini_hero(x, y, s, op=1.0):
        return g([hero(HERO, "stand")], transform="translate(%s %s) scale(%s)" % (n(x), n(y), n(s)),
                 opacity=None)
    def mini_girl(x, y, s):
        return g([girl(GIRL, "stand")], transform="translate(%s %s) scale(%s)" % (n(x), n(y), n(s)))
    def swap_arrows(op=1.0):
        return [stroke("M42 34 Q70 18 98 34", CREAM, 6, stroke_opacity=op),
                poly([(100, 24), (104, 42), (87, 36)], CREAM, fill_opacity=op),
                stroke("M98 108 Q70 124 42 108", CREAM, 6, stroke_opacity=op),
                poly([(40, 118), (36, 100), (53, 106)], CREAM, fill_opacity=op)]
    figs = [mini_hero(16, 38, 0.6), mini_girl(70, 38, 0.6)]
    uiart("ui/btn_switch", 140, 140, g(base + swap_arrows() + figs), note="neutral picture")
    # the switch button's two images: which character the pad drives
    def dim(x, y, s):
        return [circle(x + 0.5 * 80 * s, y + 0.55 * 100 * s, 26 * s / 0.6, NIGHT, fill_opacity=0.0)]
    uiart("ui/btn_switch_boy", 140, 140, g(base + swap_arrows() + [
        g([girl(GIRL, "stand")], transform="translate(78 52) scale(0.42)"),
        circle(94.8, 73, 24, NIGHT, fill_opacity=0.35),
        g([hero(HERO, "stand")], transform="translate(14 32) scale(0.68)")]),
        note="imgBoy: the hero is controlled")
    uiart("ui/btn_switch_girl", 140, 140, g(base + swap_arrows() + [
        g([hero(HERO, "stand")], transform="translate(10 52) scale(0.42)"),
        circle(26.8, 73, 24, NIGHT, fill_opacity=0.35),
        g([girl(GIRL, "stand")], transform="translate(60 32) scale(0.68)")]),
        note="imgGirl: the girl is controlled")
    # panel (9-slice: 56 px borders)
    uiart("ui/panel", 240, 240, g([
        rect(4, 10, 232, 228, NIGHT, rx=44, fill_opacity=0.4),
        rect(4, 4, 232, 228, NIGHT, rx=44, fill_opacity=0.94),
        rect(14, 14, 212, 208, "none", rx=34, stroke=CREAM, stroke_width=3.0, stroke_opacity=0.22),
        rect(30, 8, 180, 3, CREAM, rx=1.5, fill_opacity=0.12),
    ]), note="9-slice: 56 px on every side")
    INDEX["ui/panel"]["slice"] = [56, 56, 56, 56]
    for name, col in (("btn_ok", MOSS), ("btn_skip", DUSK)):
        uiart("ui/" + name, 320, 120, g(pill(320, 120, col)), note="words come from UI text (cream reads well)")
    # continue button of the pause panel
    c = 90
    def cont_base():
        return [circle(c, c + 7, 84, mix(MOSS, NIGHT, 0.5)), circle(c, c, 84, MOSS),
                path("M%s %s A80 80 0 0 1 %s %s A96 96 0 0 0 %s %s Z" % (n(c - 66), n(c - 30), n(c + 66), n(c - 30),
                                                                          n(c - 66), n(c - 30)),
                     MOSS_L, fill_opacity=0.45)]
    uiart("ui/btn_continue_plain", 180, 180, g(cont_base() + [path(rounded_poly_d(arrow_tri(c, c, "right"), 12), CREAM)]),
          note="ordinary Continue: painted triangle")
    uiart("ui/btn_continue_piece", 180, 180, g(cont_base() + [
        path(rounded_poly_d([(x, y) for x, y in arrow_tri(c, c, "right", 1.1)], 13), mix(MOSS, NIGHT, 0.55))]
        + piece("right", 1.0, c, c - 2)),
        note="Continue holding the loose triangle (story/arrow_right_piece at the same size)")
    uiart("ui/btn_continue_empty", 180, 180, g(cont_base() + [
        path(rounded_poly_d(arrow_tri(c, c, "right", 1.05), 12), mix(MOSS, NIGHT, 0.6)),
        dashes(rounded_poly_pts(arrow_tri(c, c, "right", 1.05), 12), 12, 9, CREAM, 3, stroke_opacity=0.5)]),
        note="Continue after its triangle was taken")
    cracks()
    uiart("ui/white", 64, 64, rect(0, 0, 64, 64, "#ffffff"), note="stretch to the screen for fades")


def pill(w, h, col, lip=10):
    r = (h - lip) / 2
    return [rect(0, lip, w, h - lip, mix(col, NIGHT, 0.5), rx=r),
            rect(0, 0, w, h - lip, col, rx=r),
            rect(r * 0.7, 7, w - r * 1.4, (h - lip) * 0.28, mix(col, CREAM, 0.35), rx=(h - lip) * 0.14,
                 fill_opacity=0.5)]


def crack_set(seed):
    """Glass-like cracks inside the 220 px pad circle: radial lines from an impact and
    ring pieces between them. Returns the impact and the lines of steps 1, 2 and 3."""
    rng = random.Random(seed)
    cx = cy = 110
    a0 = rng.uniform(0, 2 * math.pi)
    ix, iy = cx + rng.uniform(14, 30) * math.cos(a0), cy + rng.uniform(14, 30) * math.sin(a0)
    radials = []
    k = 7
    base = rng.uniform(0, 2 * math.pi)
    for i in range(k):
        a = base + i * 2 * math.pi / k + rng.uniform(-0.25, 0.25)
        pts, L = [(ix, iy)], [0.0]
        x, y = ix, iy
        while True:
            step = rng.uniform(11, 17)
            a += rng.uniform(-0.22, 0.22)
            nx, ny = x + step * math.cos(a), y + step * math.sin(a)
            if math.hypot(nx - cx, ny - cy) > 99:
                break
            x, y = nx, ny
            pts.append((x, y))
            L.append(L[-1] + step)
        radials.append((pts, L))
    order = [0, 3, 5, 1, 4, 6, 2]  # spread the first cracks around the impact

    def cut(r, length):
        pts, L = r
        return [p for p, l in zip(pts, L) if l <= length]

    def at(r, dist):
        pts, L = r
        for p, l in zip(pts, L):
            if l >= dist:
                return p
        return pts[-1]

    def ring(i, j, dist):
        p, q = at(radials[i], dist * rng.uniform(0.85, 1.15)), at(radials[j], dist * rng.uniform(0.85, 1.15))
        m = ((p[0] + q[0]) / 2 + rng.uniform(-4, 4), (p[1] + q[1]) / 2 + rng.uniform(-4, 4))
        return [p, m, q]

    steps = []
    one = [(cut(radials[i], 42), 3.4) for i in order[:3]]
    steps.append(one)
    two = [(cut(radials[i], 78), 3.4) for i in order[:5]]
    srt = sorted(order[:5])
    for a_, b_ in zip(srt, srt[1:]):
        if rng.random() < 0.7:
            two.append((ring(a_, b_, 30), 2.6))
    steps.append(two)
    three = [(radials[i][0], 3.4) for i in range(k)]
    for i in range(k):
        three.append((ring(i, (i + 1) % k, 30), 2.6))
        if rng.random() < 0.6:
            three.append((ring(i, (i + 1) % k, 62), 2.4))
    steps.append(three)
    chips = []
    for i in range(k):
        p, q = at(radials[i], 14), at(radials[(i + 1) % k], 14)
        chips.append((p[0], p[1]))
    return (ix, iy), steps, chips


def cracks():
    for b in range(3):
        (ix, iy), steps, chips = crack_set(100 + b * 17)
        for lev in range(1, 4):
            # each step holds the earlier ones, so stacked overlays look the same as the last one
            lines = [ln for st in steps[:lev] for ln in st]
            out = []
            for pts, wdt in lines:
                out.append(stroke(pts_d([(x + 1.5, y + 1.7) for x, y in pts], False), CREAM, wdt * 0.55,
                                  stroke_opacity=0.85))
            for pts, wdt in lines:
                out.append(stroke(pts_d(pts, False), NIGHT, wdt))
            if lev >= 2:
                out.append(circle(ix, iy, 5 + lev * 2, NIGHT))
            if lev == 3:
                out.append(poly(chips, NIGHT, fill_opacity=0.75))
                out.append(path(rounded_poly_d([((x - ix) * 0.55 + ix, (y - iy) * 0.55 + iy) for x, y in chips], 2),
                                NIGHT))
            uiart("ui/crack%d" % (b * 3 + lev), 220, 220, g(out),
                  note="crack overlay for the %s pad button, step %d of 3 (holds the earlier steps)" % (
                      ("left", "right", "jump")[b], lev))


# ---------------------------------------------------------------- menu
def badge(c, r):
    return [circle(c, c + 7, r, mix(CREAM, DUSK, 0.55)), circle(c, c, r, CREAM),
            path("M%s %s A%s %s 0 0 1 %s %s A%s %s 0 0 0 %s %s Z" % (
                n(c - r * 0.8), n(c - r * 0.2), n(r * 0.83), n(r * 0.83), n(c + r * 0.8), n(c - r * 0.2),
                n(r * 1.1), n(r * 1.1), n(c - r * 0.8), n(c - r * 0.2)), "#ffffff", fill_opacity=0.3)]


def speaker(on):
    out = [path("M40 62 L56 62 L78 42 L78 108 L56 88 L40 88 Q36 88 36 84 L36 66 Q36 62 40 62 Z", NIGHT)]
    if on:
        out.append(stroke("M90 60 Q100 75 90 90", NIGHT, 8))
        out.append(stroke("M101 49 Q119 75 101 101", NIGHT, 8))
    else:
        out.append(stroke("M92 60 L118 90 M118 60 L92 90", RED, 9))
    return out


def note_icon(on):
    out = [ellipse(52, 102, 13, 10, NIGHT, transform="rotate(-20 52 102)"),
           ellipse(98, 92, 13, 10, NIGHT, transform="rotate(-20 98 92)"),
           rect(58, 42, 8, 60, NIGHT), rect(104, 32, 8, 60, NIGHT),
           poly([(58, 42), (112, 30), (112, 46), (58, 58)], NIGHT)]
    if not on:
        out.append(stroke("M36 36 L116 116", CREAM, 16))
        out.append(stroke("M36 36 L116 116", RED, 9))
    return out


def menu_icons():
    c, r = 75, 68
    uiart("menu/sound_on", 150, 150, g(badge(c, r) + speaker(True)))
    uiart("menu/sound_off", 150, 150, g(badge(c, r) + speaker(False)))
    uiart("menu/music_on", 150, 150, g(badge(c, r) + note_icon(True)))
    uiart("menu/music_off", 150, 150, g(badge(c, r) + note_icon(False)))
    globe = [circle(75, 75, 40, "none", stroke=NIGHT, stroke_width=7.0),
             ellipse(75, 75, 17, 40, "none", stroke=NIGHT, stroke_width=6.0),
             stroke("M35 75 L115 75", NIGHT, 6, cap="butt"),
             stroke("M42 55 Q75 62 108 55 M42 95 Q75 88 108 95", NIGHT, 5, cap="butt"),
             stroke("M75 35 L75 115", NIGHT, 5, cap="butt")]
    uiart("menu/lang", 150, 150, g(badge(c, r) + globe))
    can = [rect(44, 44, 62, 10, NIGHT, rx=4), rect(63, 36, 24, 10, NIGHT, rx=4),
           path("M49 58 L101 58 L96 112 Q95 118 89 118 L61 118 Q55 118 54 112 Z", NIGHT),
           rect(63, 68, 6, 40, CREAM, rx=3), rect(81, 68, 6, 40, CREAM, rx=3)]
    uiart("menu/erase", 150, 150, g(badge(c, r) + can))
    share = [stroke("M52 78 L98 52 M52 78 L98 104", NIGHT, 7),
             circle(50, 78, 14, NIGHT), circle(100, 50, 14, NIGHT), circle(100, 104, 14, NIGHT)]
    uiart("menu/share", 150, 150, g(badge(c, r) + share))
    st = star_pts(75, 79, 46, 20)
    uiart("menu/rate", 150, 150, g(badge(c, r) + [
        path(rounded_poly_d(st, 4), GOLD_D, transform="translate(0 4)"),
        path(rounded_poly_d(st, 4), GOLD),
        path(rounded_poly_d([st[9], st[0], st[1], (75, 79)], 3), GOLD_L, fill_opacity=0.7)]))
    # sad end: a cracked heart in two halves
    def heart_half(sign):
        if sign < 0:
            d = "M80 146 C60 128 12 100 12 58 C12 30 32 14 54 14 C68 14 76 22 80 30 L72 50 L84 70 L70 92 L82 112 Z"
        else:
            d = "M80 146 L82 112 L70 92 L84 70 L72 50 L80 30 C84 22 92 14 106 14 C128 14 148 30 148 58 C148 100 100 128 80 146 Z"
        return d
    sad = [path(heart_half(-1), mix(CORAL, NIGHT, 0.5), transform="translate(-6 6) rotate(-6 80 146)"),
           path(heart_half(-1), CORAL, transform="translate(-6 0) rotate(-6 80 146)"),
           path(heart_half(1), mix(CORAL, NIGHT, 0.5), transform="translate(6 6) rotate(6 80 146)"),
           path(heart_half(1), CORAL, transform="translate(6 0) rotate(6 80 146)"),
           path("M30 52 C30 38 40 30 50 30 C42 36 38 44 38 56 Z", mix(CORAL, CREAM, 0.5),
                transform="translate(-6 0) rotate(-6 80 146)")]
    uiart("menu/sad_end", 160, 160, g(sad), note="sad-end button")


def menu_buttons():
    w, h = 520, 150
    # pill's face colour: cream with a dusk lip
    out = [rect(0, 12, w, h - 12, mix(CREAM, DUSK, 0.55), rx=(h - 12) / 2),
           rect(0, 0, w, h - 12, CREAM, rx=(h - 12) / 2),
           rect(48, 8, w - 96, 30, "#ffffff", rx=15, fill_opacity=0.35)]
    uiart("menu/btn_plain", w, h, g(out) + "\n<!-- face 0 138 -->", note="words come from UI text (night blue)")
    for stem in ("b1", "b2", "b3"):
        for lang in ("eng", "rus"):
            INDEX["menu/%s_%s" % (stem, lang)] = {"path": "menu/%s_%s.svg" % (stem, lang), "px": [w, h],
                                                  "aspect": round(w / h, 4), "ui": [w, h],
                                                  "note": "made by tools/wordart.py from btn_plain"}


def big_figures():
    save(ROOT, "menu/boy", 80, 100, 400, 500, hero(HERO, "stand"), ui=(400, 500),
         note="the hero, large; feet on the bottom edge")
    save(ROOT, "menu/girl", 80, 100, 400, 500, girl(GIRL, "stand"), ui=(400, 500),
         note="the girl, large; feet on the bottom edge")
    # the hero under the lamp, looking up
    save(ROOT, "menu/hero_small", 80, 100, 160, 200, hero(HERO, "stand", eyes="up"), ui=(160, 200),
         note="stands in the lamp's light pool")
    # banana joke, same box
    ban = [ellipse(40, 99, 20, 3, NIGHT, fill_opacity=0.3),
           limb_leg_simple(32, 84, HERO["shade"], HERO["boot"]), limb_leg_simple(46, 84, HERO["shade"], HERO["boot"]),
           path("M28 12 C46 22 58 44 56 66 C54 80 46 88 36 88 C42 76 44 62 40 46 C37 32 32 22 26 16 Z", GOLD),
           path("M28 12 C36 18 40 24 43 32 C39 28 35 24 30 22 C29 19 27 16 26 16 Z", GOLD_D, fill_opacity=0.5),
           path("M36 88 C42 76 44 62 40 46 C37 32 32 22 26 16 C34 30 38 48 36 64 C35 74 33 82 36 88 Z", GOLD_D,
                fill_opacity=0.55),
           path("M24 14 L28 8 L32 12 L28 18 Z", mix(GOLD_D, NIGHT, 0.5)),
           path("M37 60 C45 65 51 65 56 60 L56 66 C51 71 45 71 37 66 Z", DUSK),
           path("M39 62 C31 63 25 66 21 72 C27 72 33 70 40 67 Z", DUSK),
           ellipse(50, 42, 2.8, 3.8, NIGHT), circle(51, 40.6, 1, CREAM),
           stroke("M48 51 Q51 53.5 54 51", NIGHT, 1.4)]
    save(ROOT, "menu/banano", 80, 100, 160, 200, g(ban), ui=(160, 200),
         note="the joke stand-in for hero_small: same box and feet")
    # sleeping and awake hero sitting on the grass
    for name, eyes in (("hs", "closed"), ("ha", "open")):
        out = [ellipse(60, 117, 44, 5, NIGHT, fill_opacity=0.3)]
        out.append(sitting_hero(eyes, asleep=(name == "hs")))
        if name == "hs":
            for (x, y, s) in ((92, 34, 1.0), (108, 18, 0.75), (121, 6, 0.55)):
                out.append(z_shape(x, y, s))
        else:
            out.append(path("M108 20 L116 20 L113 46 L111 46 Z", CREAM))
            out.append(circle(112, 53, 3.6, CREAM))
        save(ROOT, "menu/" + name, 140, 120, 280, 240, g(out), ui=(280, 240),
             note="idle gag: hero sitting, %s; hs and ha share the box" % ("asleep with z's" if name == "hs" else "awake"))


def limb_leg_simple(x, y, col, boot):
    return g([rect(-4.5, -2, 9, 15, col, rx=4.5), ellipse(2.2, 13.5, 6.6, 4, boot)],
             transform="translate(%s %s)" % (n(x), n(y)))


def z_shape(x, y, s):
    w, h, t = 18 * s, 18 * s, 4.5 * s
    return poly([(x, y), (x + w, y), (x + w, y + t), (x + t * 1.4, y + h - t), (x + w, y + h - t), (x + w, y + h),
                 (x, y + h), (x, y + h - t), (x + w - t * 1.4, y + t), (x, y + t)], CREAM)


def sitting_hero(eyes, asleep):
    p = HERO
    tilt = 8 if asleep else -4
    out = []
    out.append(path("M40 74 C32 76 24 82 19 90 C27 90 34 86 42 80 Z", p["scarf"]))
    # legs stretched forward
    for (hx, col) in ((54, p["shade"]), (60, p["shade"])):
        out.append(rect(hx - 4, 103, 38, 10, col, rx=5))
        out.append(ellipse(hx + 35, 104, 4.6, 7, p["boot"]))
    out.append(path("M38 72 C42 67 62 67 66 72 L70 102 C71 115 35 115 34 102 Z", p["body"]))
    out.append(path("M38 72 C40 69.5 43 68.5 46 68.3 C42 80 41 95 42 112.6 C37 112 34 108 34 102 Z",
                    p["shade"], fill_opacity=0.55))
    out.append(path("M36.5 70.5 C44 77 60 77 67.5 70.5 L68.5 76 C60 83 44 83 35.5 76 Z", p["scarf"]))
    head = [circle(52, 51, 22, p["body"]),
            path("M39 33.2 C31.5 38.5 28.5 49 31.6 58.5 C34.5 66.5 41 71.5 48 72.7 C38 67 34 55 39 33.2 Z",
                 p["shade"], fill_opacity=0.5)]
    head += face(p, 61, 49, eyes)
    head += [stroke("M51 30 C50.5 25 48.5 22 46 19.5", p["sprout"], 2.4),
             path("M50.6 27.5 C53 21 59 17.6 65.5 18.6 C62.5 24 57 27.8 50.6 27.5 Z", p["sprout"]),
             path("M48.6 24.6 C45 20.8 40 20.4 36.6 22.4 C39.6 25.8 44.4 26.6 48.6 24.6 Z", p["sprout2"])]
    out.append(g(head, transform="rotate(%d 52 70)" % tilt))
    # arm resting on the knee (or raised a little when awake)
    if asleep:
        out.append(ellipse(63, 94.6, 4.9, 11.3, mix(p["shade"], NIGHT, 0.25), fill_opacity=0.75, transform="rotate(-40 62 94)"))
        out.append(ellipse(62, 94, 4.3, 11, p["body"], transform="rotate(-40 62 94)"))
    else:
        out.append(ellipse(66, 87.4, 4.9, 11.3, mix(p["shade"], NIGHT, 0.25), fill_opacity=0.75, transform="rotate(-120 60 80)"))
        out.append(ellipse(66, 86, 4.3, 11, p["body"], transform="rotate(-120 60 80)"))
    return g(out)


def lamp_parts():
    # lamp hanging from the top edge: cord, cap, shade, bulb
    out = [stroke("M120 0 L120 250", STONE_D, 5, cap="butt"),
           rect(104, 246, 32, 22, STONE_D, rx=6),
           path("M110 262 L130 262 L200 372 Q120 392 40 372 Z", DUSK),
           path("M110 262 L122 262 L96 380 Q66 378 40 372 Z", DUSK_D, fill_opacity=0.5),
           path("M40 372 Q120 392 200 372 L202 380 Q120 402 38 380 Z", GOLD),
           ellipse(120, 384, 30, 18, GOLD_L),
           ellipse(120, 384, 18, 11, "#ffffff", fill_opacity=0.7)]
    save(ROOT, "menu/lamp", 240, 410, 240, 410, g(out), ui=(240, 410),
         note="hangs from its top edge; the bulb centre is at (120, 384) px, beams start there")
    defs = [lin("beam", 0, 0, 0, 700, [(0, GOLD_L, 0.8), (0.45, GOLD_L, 0.4), (1, GOLD, 0.0)])]
    save(ROOT, "menu/beam", 300, 700, 300, 700, path("M130 0 L170 0 L300 700 L0 700 Z", "url(#beam)"), defs,
         ui=(300, 700), note="one beam; pivot at the top centre (150, 0)")
    defs = [rad("pool", 300, 90, 300, [(0, GOLD_L, 0.75), (0.55, GOLD_L, 0.35), (1, GOLD, 0.0)])]
    save(ROOT, "menu/light", 600, 180, 600, 180,
         ellipse(300, 90, 300, 90, "url(#pool)"), defs, ui=(600, 180), note="soft light pool on the ground")
    defs = [rad("sh", 120, 30, 120, [(0, NIGHT, 0.55), (0.7, NIGHT, 0.3), (1, NIGHT, 0.0)])]
    save(ROOT, "menu/shadow", 240, 60, 240, 60, ellipse(120, 30, 120, 30, "url(#sh)"), defs, ui=(240, 60),
         note="shadow under hero_small")


def bag():
    out = [ellipse(150, 262, 120, 12, NIGHT, fill_opacity=0.35),
           path("M108 70 L108 44 Q108 28 124 28 L176 28 Q192 28 192 44 L192 70", "none", stroke=mix(DUSK, NIGHT, 0.5),
                stroke_width=12.0),
           rect(30, 66, 240, 190, mix(DUSK, NIGHT, 0.45), rx=26, transform="translate(0 6)"),
           rect(30, 66, 240, 190, DUSK, rx=26),
           rect(30, 66, 240, 40, mix(DUSK, CREAM, 0.25), rx=26),
           rect(30, 92, 240, 14, DUSK),
           rect(74, 66, 18, 190, CREAM_D), rect(208, 66, 18, 190, CREAM_D),
           rect(70, 150, 26, 22, GOLD, rx=4), rect(204, 150, 26, 22, GOLD, rx=4),
           rect(76, 156, 14, 10, GOLD_D, rx=2), rect(210, 156, 14, 10, GOLD_D, rx=2),
           # stickers: a moon and a fern
           circle(150, 176, 32, NIGHT), circle(140, 170, 15, CREAM), circle(147, 165, 13, NIGHT),
           path("M112 232 L126 212 L140 232 Z", CORAL)]
    out.append(g([poly(star_pts(180, 210, 12, 5), GOLD)]))
    save(ROOT, "menu/bag", 300, 280, 300, 280, g(out), ui=(300, 280), note="travel bag on the share page")


def menu_backgrounds():
    w, h = 1920, 1080
    # bg1: dusk, lonely
    rng = random.Random(31)
    defs = [sky_defs("sky", h, NIGHT, mix(NIGHT, DUSK, 0.7), mix(DUSK, CORAL, 0.35))]
    out = [rect(0, 0, w, h, "url(#sky)")]
    out += stars(rng, 70, w, h * 0.6)
    # Clear of the title and the lamp and low enough to stay in view when a screen of another
    # shape crops the picture (the menu keeps the ground line and cuts the sky or the sides).
    out.append(moon(1400, 330, 62))
    out.append(hills(w, 760, [70, 150, 100, 190, 120, 80, 160, 90, 60], 3, mix(DUSK, NIGHT, 0.3)))
    out.append(hills(w, 860, [60, 100, 50, 90, 140, 70, 40, 80, 110, 60], 4, mix(DUSK, NIGHT, 0.55)))
    out.append(path(bumpy_edge(900, -18, 160, w) + " L%d %d L0 %d Z" % (w, h, h), mix(MOSS, NIGHT, 0.55)))
    out.append(path(bumpy_edge(904, -16, 160, w) + " L%d 914 L0 914 Z" % w, mix(MOSS, NIGHT, 0.35)))
    # a lonely bare tree on a knoll
    out.append(ellipse(360, 800, 230, 70, mix(DUSK, NIGHT, 0.55)))
    out.append(lonely_tree(360, 748, 1.0, mix(NIGHT, DUSK, 0.15)))
    out += grass_tufts(random.Random(40), w, 930, 1075, mix(MOSS, NIGHT, 0.42), 46)
    for x, hh, ln in ((120, 210, 0.3), (1700, 240, -0.25), (1820, 160, 0.2), (230, 140, -0.2)):
        out.append(fern(x, 910, hh, mix(NIGHT, DUSK, 0.1), lean=ln))
    for _ in range(9):  # a few fireflies
        x, y = rng.uniform(150, 1800), rng.uniform(620, 860)
        out.append(circle(x, y, 9, GOLD, fill_opacity=0.12))
        out.append(circle(x, y, 3, GOLD_L, fill_opacity=0.8))
    save(ROOT, "menu/bg1", w, h, w, h, g(out), defs, ui=(w, h),
         note="main page before the happy ending; figures stand on the grass at y about 900 px")
    # bg2: dawn, warm
    rng = random.Random(32)
    defs = [lin("sky", 0, 0, 0, h, [(0, DUSK, 1), (0.45, mix(DUSK, CORAL, 0.65), 1), (0.75, mix(CORAL, GOLD, 0.45), 1),
                                    (1, GOLD_L, 1)]),
            rad("sun", 1440, 640, 420, [(0, GOLD_L, 0.9), (0.35, GOLD, 0.35), (1, GOLD, 0.0)])]
    out = [rect(0, 0, w, h, "url(#sky)")]
    out += stars(rng, 20, w, h * 0.25)
    out.append(rect(0, 0, w, h, "url(#sun)"))
    out.append(circle(1440, 640, 110, GOLD_L))
    for i in range(12):
        a = math.radians(-180 + i * 15 + 7.5)
        x1, y1 = 1440 + 140 * math.cos(a), 640 + 140 * math.sin(a)
        x2, y2 = 1440 + 230 * math.cos(a), 640 + 230 * math.sin(a)
        out.append(stroke("M%s %s L%s %s" % (n(x1), n(y1), n(x2), n(y2)), GOLD_L, 10, stroke_opacity=0.5))
    out.append(hills(w, 760, [70, 150, 100, 190, 120, 80, 160, 90, 60], 3, mix(DUSK, CORAL, 0.3)))
    out.append(hills(w, 860, [60, 100, 50, 90, 140, 70, 40, 80, 110, 60], 4, mix(MOSS, DUSK, 0.25)))
    out.append(path(bumpy_edge(900, -18, 160, w) + " L%d %d L0 %d Z" % (w, h, h), MOSS))
    out.append(path(bumpy_edge(904, -16, 160, w) + " L%d 914 L0 914 Z" % w, MOSS_L))
    out.append(ellipse(360, 800, 230, 70, mix(MOSS, DUSK, 0.25)))
    out.append(blossom_tree(360, 748, 1.0))
    out += grass_tufts(random.Random(40), w, 930, 1075, mix(MOSS, NIGHT, 0.2), 30)
    for x, hh, ln in ((120, 210, 0.3), (1700, 240, -0.25), (1820, 160, 0.2), (230, 140, -0.2)):
        out.append(fern(x, 910, hh, mix(MOSS, NIGHT, 0.35), lean=ln))
    for i in range(40):
        x = 30 + i * 47 + rng.uniform(-15, 15)
        y = rng.uniform(935, 1060)
        c = rng.choice([CREAM, CORAL, GOLD_L, CORAL])
        out.append(stroke("M%s %s l0 16" % (n(x), n(y)), MOSS_D, 3))
        for k in range(5):
            a = math.radians(k * 72)
            out.append(circle(x + 6 * math.cos(a), y + 6 * math.sin(a), 5, c))
        out.append(circle(x, y, 3.5, GOLD))
    for (x, y, s) in ((760, 260, 1.0), (830, 300, 0.7), (700, 320, 0.8)):
        out.append(stroke("M%s %s q%s %s %s %s q%s %s %s %s" % (n(x), n(y), n(12 * s), n(-12 * s), n(24 * s), n(0),
                                                           n(12 * s), n(-12 * s), n(24 * s), n(0)),
                          mix(DUSK, NIGHT, 0.4), 4))
    save(ROOT, "menu/bg2", w, h, w, h, g(out), defs, ui=(w, h),
         note="main page after the happy ending; same layout as bg1")


def grass_tufts(rng, w, y0, y1, col, count):
    out = []
    for i in range(count):
        x = (i + rng.uniform(0.1, 0.9)) * w / count
        y = rng.uniform(y0, y1)
        s = rng.uniform(0.7, 1.3) * (0.6 + 0.6 * (y - y0) / (y1 - y0))
        out.append(path("M%s %s Q%s %s %s %s Q%s %s %s %s Q%s %s %s %s Q%s %s %s %s Z" % (
            n(x - 12 * s), n(y), n(x - 10 * s), n(y - 14 * s), n(x - 14 * s), n(y - 24 * s),
            n(x - 3 * s), n(y - 12 * s), n(x + 1 * s), n(y - 30 * s),
            n(x + 5 * s), n(y - 12 * s), n(x + 15 * s), n(y - 22 * s), n(x + 9 * s), n(y - 8 * s), n(x + 12 * s), n(y)),
            col))
    return out


def lonely_tree(x, y, s, col):
    d = ("M%s %s " % (n(x - 10), n(y)) +
         "C%s %s %s %s %s %s " % (n(x - 8), n(y - 60), n(x - 6), n(y - 120), n(x - 2), n(y - 160)) +
         "L%s %s " % (n(x + 4), n(y - 160)) +
         "C%s %s %s %s %s %s Z" % (n(x + 6), n(y - 120), n(x + 8), n(y - 60), n(x + 12), n(y)))
    out = [path(d, col)]
    for (bx, by, ex, ey, wd) in ((x, y - 110, x - 60, y - 170, 7), (x, y - 130, x + 56, y - 196, 6),
                                 (x - 34, y - 142, x - 48, y - 200, 4), (x + 30, y - 162, x + 70, y - 170, 4),
                                 (x, y - 158, x - 6, y - 220, 5)):
        out.append(stroke("M%s %s Q%s %s %s %s" % (n(bx), n(by), n((bx + ex) / 2 + 10), n((by + ey) / 2), n(ex), n(ey)),
                          col, wd))
    return g(out)


def blossom_tree(x, y, s):
    out = [lonely_tree(x, y, s, mix(DUSK, NIGHT, 0.35))]
    rng = random.Random(8)
    for (cx, cy, r) in ((x - 60, y - 180, 46), (x + 56, y - 200, 50), (x - 6, y - 230, 56), (x - 40, y - 215, 40),
                        (x + 30, y - 160, 36)):
        out.append(circle(cx, cy, r, MOSS))
        out.append(circle(cx - r * 0.25, cy - r * 0.3, r * 0.55, MOSS_L, fill_opacity=0.6))
    for _ in range(26):
        a = rng.uniform(0, 6.283)
        d = rng.uniform(0, 80)
        out.append(circle(x + math.cos(a) * d * 1.3, y - 200 + math.sin(a) * d * 0.8, 6, CORAL))
    return g(out)


# ---------------------------------------------------------------- endings
def endings():
    """The closing scenes' sky: night over the hills, and the dawn that fades in over it (the same
    hills, so the one turns into the other). 24 x 16 world units, centred on the camera, so a 4:3
    screen 20 units across still sees no edge; the ground line is 3 units below the middle."""
    w, h = 2880, 1920
    ground = h / 2 + 3 * PX  # y of the grass line in the picture
    ridge = [60, 140, 90, 180, 120, 70, 150, 100, 60, 130, 80]
    near = [50, 90, 40, 80, 120, 60, 40, 70, 100, 50, 70, 40]
    note = "world 24 x 16, centred on the camera; the grass line of the scene is 3 units below the middle"
    rng = random.Random(51)
    defs = [sky_defs("sky", h, NIGHT, mix(NIGHT, DUSK, 0.7), mix(DUSK, CORAL, 0.3))]
    out = [rect(0, 0, w, h, "url(#sky)")]
    out += stars(rng, 110, w, ground - 200)
    out.append(moon(820, 560, 70))  # clear of the buttons at the top right
    out.append(hills(w, ground - 140, ridge, 5, mix(DUSK, NIGHT, 0.3)))
    out.append(hills(w, ground - 30, near, 6, mix(DUSK, NIGHT, 0.55)))
    world("endings/night", 2400, 1600, g(out), defs, note="night: " + note)
    rng = random.Random(52)
    sun = (1440, ground - 260)
    defs = [lin("sky", 0, 0, 0, h, [(0, DUSK, 1), (0.35, mix(DUSK, CORAL, 0.65), 1),
                                    (0.62, mix(CORAL, GOLD, 0.45), 1), (1, GOLD_L, 1)]),
            rad("sun", sun[0], sun[1], 620, [(0, GOLD_L, 0.9), (0.35, GOLD, 0.35), (1, GOLD, 0.0)])]
    out = [rect(0, 0, w, h, "url(#sky)")]
    out += stars(rng, 24, w, h * 0.2)
    out.append(rect(0, 0, w, h, "url(#sun)"))
    out.append(circle(sun[0], sun[1], 150, GOLD_L))
    for i in range(12):
        a = math.radians(-180 + i * 15 + 7.5)
        x1, y1 = sun[0] + 190 * math.cos(a), sun[1] + 190 * math.sin(a)
        x2, y2 = sun[0] + 300 * math.cos(a), sun[1] + 300 * math.sin(a)
        out.append(stroke("M%s %s L%s %s" % (n(x1), n(y1), n(x2), n(y2)), GOLD_L, 12, stroke_opacity=0.5))
    for (x, y, s) in ((700, 420, 1.3), (800, 480, 0.9), (610, 500, 1.0), (2100, 360, 1.1)):
        out.append(stroke("M%s %s q%s %s %s %s q%s %s %s %s" % (n(x), n(y), n(12 * s), n(-12 * s), n(24 * s), n(0),
                                                           n(12 * s), n(-12 * s), n(24 * s), n(0)),
                          mix(DUSK, NIGHT, 0.4), 5))
    out.append(hills(w, ground - 140, ridge, 5, mix(DUSK, CORAL, 0.3)))
    out.append(hills(w, ground - 30, near, 6, mix(MOSS, DUSK, 0.25)))
    world("endings/dawn", 2400, 1600, g(out), defs, note="dawn, drawn over night: " + note)


# ---------------------------------------------------------------- shell scenes
def shell_art():
    """The on-screen keyboard's key cap and button, and the word sign of the shell scenes."""
    uiart("ui/key", 104, 88, g([
        rect(2, 8, 100, 78, NIGHT, rx=16, fill_opacity=0.55),
        rect(2, 2, 100, 78, mix(DUSK, NIGHT, 0.55), rx=16),
        rect(8, 6, 88, 22, CREAM, rx=10, fill_opacity=0.10),
        rect(3.5, 3.5, 97, 75, "none", rx=15, stroke=CREAM, stroke_width=3.0, stroke_opacity=0.45),
    ]), note="keyboard key; the letter comes from UI text (cream)")
    c = 70
    keys = []
    for row, (y, count) in enumerate(((52, 5), (68, 5), (84, 3))):
        w = 11 if row < 2 else 36
        x0 = c - (count * (w + 3) - 3) / 2
        for i in range(count):
            keys.append(rect(x0 + i * (w + 3), y, w, 11, CREAM, rx=2.5))
    uiart("ui/btn_keyboard", 140, 140, g(glass_circle(c, 64) + [
        rect(30, 44, 80, 56, "none", rx=9, stroke=CREAM, stroke_width=5.0)] + keys))
    # the sign: a board on a post, the word written over the board by a world text
    wood = mix(GOLD_D, DUSK_D, 0.35)
    world("story/sign", 260, 200, g([
        rect(118, 90, 24, 110, mix(wood, NIGHT, 0.35)),
        rect(6, 10, 248, 104, mix(wood, NIGHT, 0.5), rx=14),
        rect(6, 4, 248, 104, wood, rx=14),
        rect(16, 12, 228, 88, mix(wood, NIGHT, 0.25), rx=9),
        rect(22, 12, 216, 6, CREAM, rx=3, fill_opacity=0.12),
    ]), note="stands on its bottom edge; the board's face spans y 0.92 to 1.88 from the bottom")


def main():
    characters()
    keys()
    doors()
    tiles()
    room_backdrops()
    spring()
    pieces()
    story_ui()
    shell_art()
    menu_icons()
    menu_buttons()
    big_figures()
    lamp_parts()
    bag()
    menu_backgrounds()
    endings()
    idx = {"scale": {"world_px_per_unit": PX, "ui_reference": [1920, 1080],
                     "world": "size in world units", "ui": "size in reference pixels of a 1920 x 1080 screen",
                     "px": "natural raster size of the SVG"},
           "pictures": dict(sorted(INDEX.items()))}
    lines = ['{', ' "scale": %s,' % json.dumps(idx["scale"], ensure_ascii=False), ' "pictures": {']
    items = sorted(INDEX.items())
    for i, (k, v) in enumerate(items):
        lines.append('  %s: %s%s' % (json.dumps(k), json.dumps(v, ensure_ascii=False), "," if i + 1 < len(items) else ""))
    lines += [' }', '}']
    with open(os.path.join(ROOT, "index.json"), "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")
    print(len(INDEX), "pictures")


if __name__ == "__main__":
    main()
