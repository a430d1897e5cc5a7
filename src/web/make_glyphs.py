#!/usr/bin/env python3
"""The page's glyphs: the 256 glyphs of code page 437, cut from a PCF bitmap font.

    make_glyphs.py FONT.pcf[.gz] SCREEN.cpp OUT.bin

Which Unicode character stands for each code comes from the game's own table (kGlyphs in
SCREEN.cpp, the cell model's), so the page draws each code as the glyph the game means. OUT.bin
is 256 glyphs of 16 rows, each row two bytes, big-endian, the leftmost pixel the highest bit;
the font's rows go at the top of the cell, the rows below them stay blank but in the lines and
blocks, which run on to meet the cell below. A character the font lacks fails the build.
"""
import gzip
import re
import struct
import sys

PCF_METRICS = 1 << 2
PCF_BITMAPS = 1 << 3
PCF_BDF_ENCODINGS = 1 << 5
PCF_BYTE_MASK = 1 << 2
PCF_BIT_MASK = 1 << 3
PCF_COMPRESSED_METRICS = 0x100
CELL_ROWS = 16


def tables(data):
    if data[:4] != b"\x01fcp":
        sys.exit("not a PCF font")
    (count,) = struct.unpack_from("<I", data, 4)
    found = {}
    for i in range(count):
        kind, fmt, size, offset = struct.unpack_from("<IIII", data, 8 + 16 * i)
        found[kind] = (fmt, offset)
    return found


def reader(data, offset):
    (fmt,) = struct.unpack_from("<I", data, offset)
    order = ">" if fmt & PCF_BYTE_MASK else "<"
    return fmt, order


def metrics(data, offset):
    fmt, order = reader(data, offset)
    result = []
    if fmt & PCF_COMPRESSED_METRICS:
        (count,) = struct.unpack_from(order + "H", data, offset + 4)
        for i in range(count):
            left, right, width, ascent, descent = struct.unpack_from("5B", data, offset + 6 + 5 * i)
            result.append((left - 0x80, right - 0x80, ascent - 0x80, descent - 0x80))
    else:
        (count,) = struct.unpack_from(order + "I", data, offset + 4)
        for i in range(count):
            left, right, width, ascent, descent, _ = struct.unpack_from(order + "5hH", data, offset + 8 + 12 * i)
            result.append((left, right, ascent, descent))
    return result


def bitmaps(data, offset):
    fmt, order = reader(data, offset)
    (count,) = struct.unpack_from(order + "I", data, offset + 4)
    offsets = struct.unpack_from(order + "%dI" % count, data, offset + 8)
    sizes = struct.unpack_from(order + "4I", data, offset + 8 + 4 * count)
    pad = 1 << (fmt & 3)
    start = offset + 8 + 4 * count + 16
    return fmt, offsets, data[start:start + sizes[fmt & 3]], pad


def encodings(data, offset):
    fmt, order = reader(data, offset)
    mincol, maxcol, minrow, maxrow, _ = struct.unpack_from(order + "5H", data, offset + 4)
    columns = maxcol - mincol + 1
    count = columns * (maxrow - minrow + 1)
    indices = struct.unpack_from(order + "%dH" % count, data, offset + 14)

    def glyph(code):
        row, col = code >> 8, code & 0xFF
        if not (minrow <= row <= maxrow and mincol <= col <= maxcol):
            return None
        index = indices[(row - minrow) * columns + col - mincol]
        return None if index == 0xFFFF else index

    return glyph


def main():
    font, screen, out = sys.argv[1:4]
    raw = open(font, "rb").read()
    data = gzip.decompress(raw) if raw[:2] == b"\x1f\x8b" else raw
    found = tables(data)
    metric = metrics(data, found[PCF_METRICS][1])
    fmt, offsets, bits, pad = bitmaps(data, found[PCF_BITMAPS][1])
    glyph = encodings(data, found[PCF_BDF_ENCODINGS][1])
    msbfirst = bool(fmt & PCF_BIT_MASK)
    ascent = max(m[2] for m in metric)

    source = open(screen, encoding="utf-8").read()
    table = re.search(r"kGlyphs\[256\]\s*=\s*\{(.*?)\};", source, re.S)
    body = re.sub(r"//[^\n]*", "", table.group(1)) if table else ""
    codes = [int(x, 16) for x in re.findall(r"0x([0-9A-Fa-f]+)", body)]
    if len(codes) != 256:
        sys.exit("%s: no table of 256 glyphs (kGlyphs)" % screen)

    result = bytearray()
    for code, char in enumerate(codes):
        index = glyph(char)
        if index is None:
            sys.exit("%s has no glyph for U+%04X (code %d)" % (font, char, code))
        left, right, up, down = metric[index]
        stride = ((right - left + 7) // 8 + pad - 1) // pad * pad
        rows = [0] * CELL_ROWS
        for y in range(up + down):
            cell_row = ascent - up + y
            if not 0 <= cell_row < CELL_ROWS:
                continue
            line = bits[offsets[index] + y * stride: offsets[index] + (y + 1) * stride]
            for x in range(right - left):
                byte = line[x // 8]
                on = byte & (0x80 >> (x % 8)) if msbfirst else byte & (1 << (x % 8))
                column = left + x
                if on and 0 <= column < 16:
                    rows[cell_row] |= 0x8000 >> column
        # Lines and blocks run on through the blank rows below the font's, to meet the next cell.
        if 0x2500 <= char <= 0x259F:
            last = ascent + metric[index][3] - 1
            for y in range(last + 1, CELL_ROWS):
                rows[y] = rows[last]
        for value in rows:
            result += struct.pack(">H", value)
    open(out, "wb").write(bytes(result))


if __name__ == "__main__":
    main()
