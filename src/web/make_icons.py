#!/usr/bin/env python3
"""The page's icons for a phone's home screen: the game's own icon at larger sizes.

    make_icons.py ICON.svg SIZE OUT.png [SIZE OUT.png ...]

The icon is drawn of rounded rectangles alone (<rect x y width height rx fill>, in order, on a
square viewBox); each is painted at SIZE x SIZE pixels with its edges and corners smoothed, so
that the larger icons look as the small one does. Any other element of the drawing fails.
"""
import re
import struct
import sys
import zlib

SAMPLES = 4  # per side of a pixel, where an edge or a corner crosses it


def rects(svg):
    box = re.search(r'viewBox="0 0 ([\d.]+) ([\d.]+)"', svg)
    if not box or box.group(1) != box.group(2):
        sys.exit("the icon has no square viewBox")
    shapes = re.findall(r"<(\w+)\s([^>]*)/>", svg)
    found = []
    for name, attributes in shapes:
        if name != "rect":
            sys.exit(f"the icon holds a <{name}>, which this drawing does not know")
        values = dict(re.findall(r'(\w+)="([^"]*)"', attributes))
        fill = values["fill"].lstrip("#")
        found.append((float(values.get("x", 0)), float(values.get("y", 0)), float(values["width"]),
                      float(values["height"]), float(values.get("rx", 0)),
                      tuple(int(fill[i:i + 2], 16) for i in (0, 2, 4))))
    return float(box.group(1)), found


def inside(px, py, x, y, w, h, r):
    if not (x <= px <= x + w and y <= py <= y + h):
        return False
    cx = min(max(px, x + r), x + w - r)
    cy = min(max(py, y + r), y + h - r)
    return (px - cx) ** 2 + (py - cy) ** 2 <= r * r


def cover(px, py, x, y, w, h, r):
    """How much of the pixel square (px, py)..(px + 1, py + 1) the rounded rectangle covers."""
    across = max(0.0, min(px + 1, x + w) - max(px, x))
    down = max(0.0, min(py + 1, y + h) - max(py, y))
    if across == 0 or down == 0:
        return 0.0
    near_corner = (px < x + r or px + 1 > x + w - r) and (py < y + r or py + 1 > y + h - r)
    if not near_corner:
        return across * down
    hits = sum(inside(px + (i + 0.5) / SAMPLES, py + (j + 0.5) / SAMPLES, x, y, w, h, r)
               for i in range(SAMPLES) for j in range(SAMPLES))
    return hits / (SAMPLES * SAMPLES)


def draw(view, shapes, size):
    scale = size / view
    pixels = [[0.0, 0.0, 0.0, 0.0] for _ in range(size * size)]  # premultiplied RGBA, 0..1
    for x, y, w, h, r, rgb in shapes:
        x, y, w, h, r = x * scale, y * scale, w * scale, h * scale, r * scale
        for py in range(max(0, int(y)), min(size, int(y + h) + 1)):
            for px in range(max(0, int(x)), min(size, int(x + w) + 1)):
                a = cover(px, py, x, y, w, h, r)
                if a == 0:
                    continue
                p = pixels[py * size + px]
                for k in range(3):
                    p[k] = rgb[k] / 255 * a + p[k] * (1 - a)
                p[3] = a + p[3] * (1 - a)
    return pixels


def png(pixels, size):
    raw = bytearray()
    for row in range(size):
        raw.append(0)
        for p in pixels[row * size:(row + 1) * size]:
            alpha = p[3]
            raw += bytes(round(min(1.0, p[k] / alpha) * 255) if alpha else 0 for k in range(3))
            raw.append(round(alpha * 255))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


def main():
    if len(sys.argv) < 4 or len(sys.argv) % 2 != 0:
        sys.exit(__doc__)
    with open(sys.argv[1], encoding="utf-8") as source:
        view, shapes = rects(source.read())
    for i in range(2, len(sys.argv), 2):
        size = int(sys.argv[i])
        with open(sys.argv[i + 1], "wb") as out:
            out.write(png(draw(view, shapes, size), size))


if __name__ == "__main__":
    main()
