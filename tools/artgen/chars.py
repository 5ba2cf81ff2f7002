"""The hero and the girl, drawn in an 80 x 100 box (y down), facing right."""
from svg import *

HERO = dict(body=CREAM, shade=mix(CREAM, DUSK, 0.22), scarf=DUSK, boot=mix(DUSK, NIGHT, 0.35),
            sprout=MOSS, sprout2=mix(MOSS, CREAM, 0.25), eye=NIGHT, cheek=CORAL, hi=CREAM)
GREY = dict(body=mix(STONE, CREAM, 0.35), shade=STONE, scarf=mix(STONE, NIGHT, 0.4),
            boot=mix(STONE, NIGHT, 0.55), sprout=mix(STONE, MOSS, 0.35), sprout2=mix(STONE, CREAM, 0.2),
            eye=mix(STONE, NIGHT, 0.7), cheek=None, hi=None)
GIRL = dict(skin=CREAM, shade=mix(CREAM, DUSK, 0.22), dress=CORAL, dress2=mix(CORAL, DUSK, 0.3),
            hair=mix(CORAL, DUSK, 0.42), shoe=mix(CORAL, NIGHT, 0.55), eye=NIGHT, cheek=CORAL,
            bow=CREAM, hi=CREAM)

POSES = {
    #        back leg, front leg, back arm, front arm, dy, tail
    "stand": (0, 0, -6, 6, 0, "rest"),
    "walk1": (26, -26, -24, 26, 1.5, "wave"),
    "walk2": (-22, 22, 22, -20, 0, "wave2"),
    "air": (28, -42, 100, -100, -1.5, "up"),
    "sit": (0, 0, -6, 6, 0, "rest"),
    "lie": (0, 0, 10, -10, 0, "none"),
}


def face(p, ex, ey, eyes):
    out = []
    if eyes == "open" or eyes == "up":
        oy = -1.5 if eyes == "up" else 0
        out.append(ellipse(ex, ey + oy, 3.1, 4.1, p["eye"]))
        if p.get("hi"):
            out.append(circle(ex + 1.1, ey - 1.5 + oy, 1.1, p["hi"]))
    elif eyes == "closed":
        out.append(stroke("M%s %s Q%s %s %s %s" % (n(ex - 3.5), n(ey + 0.5), n(ex), n(ey + 3.5),
                                                    n(ex + 3.5), n(ey + 0.5)), p["eye"], 1.8))
    elif eyes == "x":
        out.append(stroke("M%s %s L%s %s M%s %s L%s %s" % (
            n(ex - 3.2), n(ey - 3.2), n(ex + 3.2), n(ey + 3.2), n(ex - 3.2), n(ey + 3.2),
            n(ex + 3.2), n(ey - 3.2)), p["eye"], 2.0))
    if p.get("cheek"):
        out.append(circle(ex + 5, ey + 8, 3.6, p["cheek"], fill_opacity=0.55))
    if eyes in ("open", "up", "closed"):
        out.append(stroke("M%s %s Q%s %s %s %s" % (n(ex - 1), n(ey + 12.5), n(ex + 2), n(ey + 15),
                                                    n(ex + 5), n(ey + 12.5)), p["eye"], 1.4))
    elif eyes == "x":
        out.append(stroke("M%s %s L%s %s" % (n(ex - 0.5), n(ey + 13.5), n(ex + 5), n(ey + 13.5)),
                          p["eye"], 1.4))
    return out


def limb_leg(hx, hy, ang, w, length, col, boot, boot_rx, boot_ry):
    return g([
        rect(-w / 2, -2, w, length + 2, col, rx=w / 2),
        ellipse(2.2, length + 0.5, boot_rx, boot_ry, boot),
    ], transform="translate(%s %s) rotate(%s)" % (n(hx), n(hy), n(ang)))


def limb_arm(sx, sy, ang, rx, ry, col, line=None):
    parts = []
    if line is not None:  # a soft edge below and behind the near arm
        parts.append(ellipse(-0.8, ry - 0.9, rx + 0.5, ry + 0.2, line))
    parts.append(ellipse(0, ry - 2, rx, ry, col))
    return g(parts,
             transform="translate(%s %s) rotate(%s)" % (n(sx), n(sy), n(ang)))


def hero(p=HERO, pose="stand", eyes="open", tail=None):
    bl, fl, ba, fa, dy, tl = POSES[pose]
    if tail is not None:
        tl = tail
    out = []
    tails = {
        "rest": "M29 59 C21 60 14 63 9 69 C16 70 23 67 30 64 Z",
        "wave": "M29 59 C21 58 13 59 6 62 C11 66 21 66 30 64 Z",
        "wave2": "M29 59 C22 57 14 56 7 57 C11 62 21 65 30 64 Z",
        "up": "M29 60 C24 53 19 48 13 45 C13 52 20 60 29 64 Z",
        "none": "",
    }
    if tails[tl]:
        out.append(path(tails[tl], p["scarf"]))
    out.append(limb_arm(34, 60, ba, 4.3, 9.5, p["shade"]))
    out.append(limb_leg(34.5, 80, bl, 9, 15, p["shade"], p["boot"], 6.6, 4))
    out.append(limb_leg(47, 80, fl, 9, 15, p["shade"], p["boot"], 6.6, 4))
    # tunic and its darker back
    out.append(path("M27 56 C31 51 51 51 55 56 L59.5 79 C61 86 21 86 22.5 79 Z", p["body"]))
    out.append(path("M27 56 C29 53.5 32 52.5 35 52.3 C32 62 31 72 32 84.6 C26 84 22 82 22.5 79 Z",
                    p["shade"], fill_opacity=0.55))
    # scarf band
    out.append(path("M25.5 54.5 C33 61 49 61 56.5 54.5 L57.5 60 C49 67 33 67 24.5 60 Z", p["scarf"]))
    # head
    out.append(circle(41, 35, 22, p["body"]))
    out.append(path("M28 17.2 C20.5 22.5 17.5 33 20.6 42.5 C23.5 50.5 30 55.5 37 56.7 "
                    "C27 51 23 39 28 17.2 Z", p["shade"], fill_opacity=0.5))
    out.append(limb_arm(42, 61, fa, 4.3, 9.5, p["body"], mix(p["shade"], NIGHT, 0.12)))
    out.extend(face(p, 50, 33, eyes))
    # the fern sprout
    out.append(stroke("M40 14 C39.5 9 37.5 6 35 3.5", p["sprout"], 2.4))
    out.append(path("M39.6 11.5 C42 5 48 1.6 54.5 2.6 C51.5 8 46 11.8 39.6 11.5 Z", p["sprout"]))
    out.append(path("M37.6 8.6 C34 4.8 29 4.4 25.6 6.4 C28.6 9.8 33.4 10.6 37.6 8.6 Z", p["sprout2"]))
    body = g(out)
    if dy:
        body = g([body], transform="translate(0 %s)" % n(dy))
    return body


def girl(p=GIRL, pose="stand", eyes="open"):
    bl, fl, ba, fa, dy, tl = POSES[pose]
    out = []
    tails = {
        "rest": "M24 30 C13 31 9 44 13 57 C17 50 21 45 26 41 Z",
        "wave": "M24 30 C12 29 6 38 5 50 C12 45 19 43 26 41 Z",
        "wave2": "M24 30 C13 30 8 40 8 53 C14 47 20 44 26 41 Z",
        "up": "M24 31 C14 26 8 18 8 9 C15 13 21 22 27 34 Z",
        "none": "M24 30 C13 31 9 44 13 57 C17 50 21 45 26 41 Z",
    }
    out.append(path(tails[tl], p["hair"]))
    out.append(limb_arm(36, 60, ba, 3.7, 9.5, p["shade"]))
    out.append(limb_leg(36, 82, bl, 7, 13.5, p["shade"], p["shoe"], 5.6, 3.6))
    out.append(limb_leg(47, 82, fl, 7, 13.5, p["shade"], p["shoe"], 5.6, 3.6))
    # dress: a wide bell
    out.append(path("M32 55 C36 51.5 48 51.5 52 55 L63 81 C65 88 19 88 21 81 Z", p["dress"]))
    out.append(path("M32 55 C34 53.2 36.5 52.4 39 52.1 C35 62 32 73 33 86.6 C26 86.2 20 84.6 21 81 Z",
                    p["dress2"], fill_opacity=0.6))
    out.append(path("M21.4 80 C30 85 54 85 62.6 80 L63.4 82.6 C55 88.5 29 88.5 20.6 82.6 Z",
                    p["skin"], fill_opacity=0.85))
    out.append(path("M35 53.6 C39 59.5 45 59.5 49 53.6 C45 55.3 39 55.3 35 53.6 Z", p["skin"]))
    # hair cap, face, fringe
    out.append(circle(39.5, 34, 22.5, p["hair"]))
    out.append(circle(43.5, 37, 18.6, p["skin"]))
    out.append(path("M26.5 30 C29 16 49 10.5 61.5 26.5 C56 24 50 24.6 46 28 C41 24 33 25 26.5 30 Z",
                    p["hair"]))
    out.append(path("M20 31 L13 25.5 L12.5 35 Z M20 31 L25 24.5 L26.5 33 Z", p["bow"]))
    out.append(circle(20, 31, 2.8, p["bow"]))
    out.append(limb_arm(44, 60.5, fa, 3.7, 9.5, p["skin"], mix(p["shade"], NIGHT, 0.12)))
    out.extend(face(p, 52, 36, eyes))
    body = g(out)
    if dy:
        body = g([body], transform="translate(0 %s)" % n(dy))
    return body
