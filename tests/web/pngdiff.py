"""PNG pictures compared pixel by pixel, without libraries: the 8-bit RGB and RGBA pictures
the game saves (SDL_image's writer), decoded with zlib and PNG's five row filters."""
import struct
import zlib


def decode(data):
    """(width, height, channels, rows): rows a list of bytearrays, one a row."""
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG")
    at, idat, width = 8, b"", None
    while at < len(data):
        n, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + n]
        at += 12 + n
        if kind == b"IHDR":
            width, height, depth, color, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or color not in (2, 6) or interlace:
                raise ValueError("a PNG of depth %d, colour type %d, interlace %d" % (depth, color, interlace))
            channels = 3 if color == 2 else 4
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, prev, pos = [], bytearray(stride), 0
    for _ in range(height):
        f = raw[pos]
        line = bytearray(raw[pos + 1:pos + 1 + stride])
        pos += 1 + stride
        if f == 1:
            for i in range(channels, stride):
                line[i] = (line[i] + line[i - channels]) & 255
        elif f == 2:
            for i in range(stride):
                line[i] = (line[i] + prev[i]) & 255
        elif f == 3:
            for i in range(stride):
                left = line[i - channels] if i >= channels else 0
                line[i] = (line[i] + ((left + prev[i]) >> 1)) & 255
        elif f == 4:
            for i in range(stride):
                a = line[i - channels] if i >= channels else 0
                b = prev[i]
                c = prev[i - channels] if i >= channels else 0
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        prev = line
    return width, height, channels, rows


def compare(a_bytes, b_bytes):
    """(None, 0, 0) when equal; else (why, pixels that differ, the largest difference of a
    channel). Pictures of other sizes differ as a whole."""
    if a_bytes == b_bytes:
        return None, 0, 0
    wa, ha, ca, ra = decode(a_bytes)
    wb, hb, cb, rb = decode(b_bytes)
    if (wa, ha) != (wb, hb):
        return "sizes %dx%d and %dx%d" % (wa, ha, wb, hb), wa * ha, 255
    pixels, worst = 0, 0
    for la, lb in zip(ra, rb):
        if la == lb and ca == cb:
            continue
        for x in range(wa):
            pa, pb = la[x * ca:x * ca + 3], lb[x * cb:x * cb + 3]
            if pa != pb:
                pixels += 1
                worst = max(worst, max(abs(p - q) for p, q in zip(pa, pb)))
    if pixels == 0:
        return None, 0, 0
    return "%d pixels differ, by at most %d" % (pixels, worst), pixels, worst
