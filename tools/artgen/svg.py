"""Tiny SVG writer limited to what the game's SVG reader draws."""
import math
import os
import random

NIGHT = "#1d2547"
DUSK = "#6b4f8f"
CREAM = "#f6e7c8"
CORAL = "#f08a7a"
MOSS = "#5f8f4e"
STONE = "#8a8fa0"
GOLD = "#f2c14e"
RED = "#d8434b"


def _rgb(h):
    h = h.lstrip("#")
    return tuple(int(h[i:i + 2], 16) for i in (0, 2, 4))


def mix(a, b, t):
    """Colour between palette colours a and b (t = 0 gives a)."""
    ra, rb = _rgb(a), _rgb(b)
    return "#%02x%02x%02x" % tuple(round(x + (y - x) * t) for x, y in zip(ra, rb))


def n(v):
    if isinstance(v, (int,)):
        return str(v)
    s = "%.2f" % v
    s = s.rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def attrs(a):
    out = []
    for k, v in a.items():
        if v is None:
            continue
        k = k.rstrip("_").replace("_", "-")
        if isinstance(v, float):
            v = n(v)
        out.append('%s="%s"' % (k, v))
    return " ".join(out)


def el(tag, **a):
    return "<%s %s/>" % (tag, attrs(a))


def rect(x, y, w, h, fill, rx=None, **a):
    return el("rect", x=float(x), y=float(y), width=float(w), height=float(h),
              rx=None if rx is None else float(rx), fill=fill, **a)


def circle(cx, cy, r, fill, **a):
    return el("circle", cx=float(cx), cy=float(cy), r=float(r), fill=fill, **a)


def ellipse(cx, cy, rx, ry, fill, **a):
    return el("ellipse", cx=float(cx), cy=float(cy), rx=float(rx), ry=float(ry), fill=fill, **a)


def path(d, fill, **a):
    return el("path", d=d, fill=fill, **a)


def stroke(d, color, w, cap="round", join="round", **a):
    return el("path", d=d, fill="none", stroke=color, stroke_width=float(w),
              stroke_linecap=cap, stroke_linejoin=join, **a)


def poly(pts, fill, **a):
    return el("polygon", points=" ".join("%s,%s" % (n(float(x)), n(float(y))) for x, y in pts),
              fill=fill, **a)


def pts_d(pts, close=True):
    d = "M" + " L".join("%s %s" % (n(float(x)), n(float(y))) for x, y in pts)
    return d + (" Z" if close else "")


def g(children, **a):
    body = "\n".join(c for c in children if c)
    if a:
        return "<g %s>\n%s\n</g>" % (attrs(a), body)
    return body


def lin(id_, x1, y1, x2, y2, stops, user=True):
    s = "".join('<stop offset="%s" stop-color="%s" stop-opacity="%s"/>' % (n(float(o)), c, n(float(op)))
                for o, c, op in stops)
    units = ' gradientUnits="userSpaceOnUse"' if user else ""
    return '<linearGradient id="%s" x1="%s" y1="%s" x2="%s" y2="%s"%s>%s</linearGradient>' % (
        id_, n(float(x1)), n(float(y1)), n(float(x2)), n(float(y2)), units, s)


def rad(id_, cx, cy, r, stops, user=True):
    s = "".join('<stop offset="%s" stop-color="%s" stop-opacity="%s"/>' % (n(float(o)), c, n(float(op)))
                for o, c, op in stops)
    units = ' gradientUnits="userSpaceOnUse"' if user else ""
    return '<radialGradient id="%s" cx="%s" cy="%s" r="%s"%s>%s</radialGradient>' % (
        id_, n(float(cx)), n(float(cy)), n(float(r)), units, s)


def doc(vw, vh, pw, ph, body, defs=()):
    d = ""
    if defs:
        d = "<defs>\n" + "\n".join(defs) + "\n</defs>\n"
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%s" height="%s" viewBox="0 0 %s %s">\n'
            '%s%s\n</svg>\n') % (n(float(pw)), n(float(ph)), n(float(vw)), n(float(vh)), d, body)


INDEX = {}


def save(root, rel, vw, vh, pw, ph, body, defs=(), world=None, ui=None, note=None):
    full = os.path.join(root, rel + ".svg")
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w", encoding="utf-8") as f:
        f.write(doc(vw, vh, pw, ph, body, defs))
    entry = {"path": rel + ".svg", "px": [round(pw), round(ph)], "aspect": round(pw / ph, 4)}
    if world:
        entry["world"] = [round(world[0], 4), round(world[1], 4)]
    if ui:
        entry["ui"] = [round(ui[0], 2), round(ui[1], 2)]
    if note:
        entry["note"] = note
    INDEX[rel] = entry


def rot(x, y, ang, cx=0.0, cy=0.0):
    a = math.radians(ang)
    dx, dy = x - cx, y - cy
    return cx + dx * math.cos(a) - dy * math.sin(a), cy + dx * math.sin(a) + dy * math.cos(a)


def star_pts(cx, cy, r1, r2, k=5, start=-90):
    out = []
    for i in range(2 * k):
        r = r1 if i % 2 == 0 else r2
        a = math.radians(start + i * 180 / k)
        out.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return out


def rounded_poly_d(pts, r):
    """Closed polygon with corners rounded by quadratic curves of reach r."""
    m = len(pts)
    segs = []
    for i in range(m):
        p0, p1, p2 = pts[i - 1], pts[i], pts[(i + 1) % m]
        def toward(a, b, d):
            L = math.hypot(b[0] - a[0], b[1] - a[1])
            t = min(d / L, 0.5)
            return a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t
        a = toward(p1, p0, r)
        b = toward(p1, p2, r)
        segs.append((a, p1, b))
    d = "M%s %s" % (n(segs[0][2][0]), n(segs[0][2][1]))
    for i in range(1, m + 1):
        a, c, b = segs[i % m]
        d += " L%s %s Q%s %s %s %s" % (n(a[0]), n(a[1]), n(c[0]), n(c[1]), n(b[0]), n(b[1]))
    return d + " Z"


def rounded_poly_pts(pts, r, steps=6):
    """Points along rounded_poly_d's outline (closed, first point repeated)."""
    m = len(pts)
    out = []
    for i in range(m):
        p0, p1, p2 = pts[i - 1], pts[i], pts[(i + 1) % m]
        def toward(a, b, d):
            L = math.hypot(b[0] - a[0], b[1] - a[1])
            t = min(d / L, 0.5)
            return a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t
        a, b = toward(p1, p0, r), toward(p1, p2, r)
        for k in range(steps + 1):
            t = k / steps
            x = (1 - t) ** 2 * a[0] + 2 * (1 - t) * t * p1[0] + t * t * b[0]
            y = (1 - t) ** 2 * a[1] + 2 * (1 - t) * t * p1[1] + t * t * b[1]
            out.append((x, y))
    out.append(out[0])
    return out


def dashes(points, on, off, color, w, **a):
    """A dashed line as separate stroked pieces (no stroke-dasharray)."""
    pieces, cur, state, left = [], [points[0]], True, on
    for (x0, y0), (x1, y1) in zip(points, points[1:]):
        seg = math.hypot(x1 - x0, y1 - y0)
        pos = 0.0
        while seg - pos > left:
            pos += left
            t = pos / seg
            p = (x0 + (x1 - x0) * t, y0 + (y1 - y0) * t)
            if state:
                cur.append(p)
                pieces.append(cur)
            cur = [p]
            state = not state
            left = on if state else off
        left -= seg - pos
        if state:
            cur.append((x1, y1))
        else:
            cur = [(x1, y1)]
    if state and len(cur) > 1:
        pieces.append(cur)
    d = " ".join(pts_d(pc, False) for pc in pieces)
    return stroke(d, color, w, **a)
