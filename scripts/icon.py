#!/usr/bin/env python3
"""Draws the game's icon, a 5x5 grid of lights on the black board, two of them lit as crosses:
data/icons/quendarium.svg and the same picture as a 48 x 48 PNG, data/icons/quendarium.png.
Both come from the one description below; run it again after changing it."""
import os
import struct
import zlib

SIZE = 48
# The lights: '.' off, otherwise a DOS colour the game lights them in.
GRID = [".R..Y",
        "RRR..",
        ".R.G.",
        "..GGG",
        "B..G."]
COLOURS = {".": (0x26, 0x26, 0x26), "R": (0xff, 0x5f, 0x5f), "G": (0x5f, 0xff, 0x5f),
           "B": (0x5f, 0x5f, 0xff), "Y": (0xff, 0xff, 0x5f)}
BOARD, EDGE = (0x00, 0x00, 0x00), (0x58, 0x58, 0x58)  # black, with the DOS dark grey round it
LIGHT, GAP, MARGIN = 6, 3, 3  # 5 lights and 4 gaps fill 42 of the 48 pixels
LIGHT_ROUND, BOARD_ROUND = 1, 6


def shapes():
    """Rounded rectangles (x, y, width, height, radius, colour), back to front."""
    yield (0, 0, SIZE, SIZE, BOARD_ROUND, EDGE)
    yield (1, 1, SIZE - 2, SIZE - 2, BOARD_ROUND - 1, BOARD)
    for row, line in enumerate(GRID):
        for column, light in enumerate(line):
            x, y = MARGIN + column * (LIGHT + GAP), MARGIN + row * (LIGHT + GAP)
            yield (x, y, LIGHT, LIGHT, LIGHT_ROUND, COLOURS[light])


def svg():
    rects = "".join(
        f'  <rect x="{x}" y="{y}" width="{w}" height="{h}" rx="{r}" fill="#{c[0]:02x}{c[1]:02x}{c[2]:02x}"/>\n'
        for x, y, w, h, r, c in shapes())
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{SIZE}" height="{SIZE}" '
            f'viewBox="0 0 {SIZE} {SIZE}">\n{rects}</svg>\n')


def inside(px, py, shape):
    x, y, w, h, r, _ = shape
    if not (x <= px < x + w and y <= py < y + h):
        return False
    # Near a corner: within the radius of the corner's centre.
    cx = min(max(px, x + r), x + w - r)
    cy = min(max(py, y + r), y + h - r)
    return (px - cx) ** 2 + (py - cy) ** 2 <= r * r


def png():
    """The picture with 4 x 4 samples a pixel, so that round edges are smooth."""
    samples = [(i + 0.5) / 4 for i in range(4)]
    all_shapes = list(shapes())
    rows = b""
    for py in range(SIZE):
        row = b"\0"  # no filter
        for px in range(SIZE):
            total, covered = [0, 0, 0], 0
            for sy in samples:
                for sx in samples:
                    colour = None
                    for shape in all_shapes:
                        if inside(px + sx, py + sy, shape):
                            colour = shape[5]
                    if colour is not None:
                        covered += 1
                        total = [t + c for t, c in zip(total, colour)]
            if covered:
                row += bytes(round(t / covered) for t in total) + bytes([round(255 * covered / 16)])
            else:
                row += bytes(4)
        rows += row

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)  # 8-bit RGBA
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9)) +
            chunk(b"IEND", b""))


if __name__ == "__main__":
    folder = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "icons")
    with open(os.path.join(folder, "quendarium.svg"), "w") as out:
        out.write(svg())
    with open(os.path.join(folder, "quendarium.png"), "wb") as out:
        out.write(png())
