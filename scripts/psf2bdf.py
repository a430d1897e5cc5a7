#!/usr/bin/env python3
"""Turns a Linux console font (PSF 1 or 2, gzipped or not, with its Unicode table) into a BDF
font an X server can load, so that xterm can show the game in the console's own glyphs.

    scripts/psf2bdf.py FONT.psf[.gz] OUT.bdf NAME [CHARS]

The font is named -console-NAME-medium-r-normal--H-...-iso10646-1 (H its height in pixels).
CHARS, when given, receives the characters the font has, one hexadecimal code a line (what the
console answers a program that asks which characters its font shows).
"""
import gzip
import struct
import sys


def read_psf(data):
    """The glyph width, height, the glyphs (rows of bytes) and {codepoint: glyph index}."""
    if data[:2] == b"\x36\x04":
        mode, height = data[2], data[3]
        count, width, at = (512 if mode & 1 else 256), 8, 4
        glyphs = [data[at + k * height:at + (k + 1) * height] for k in range(count)]
        at += count * height
        codes = {}
        if mode & 6:
            for index in range(count):
                sequence = False
                while True:
                    (value,) = struct.unpack_from("<H", data, at)
                    at += 2
                    if value == 0xFFFF:
                        break
                    if value == 0xFFFE:
                        sequence = True  # what follows are combining sequences
                    elif not sequence:
                        codes.setdefault(value, index)
        return width, height, 1, glyphs, codes
    if data[:4] == b"\x72\xb5\x4a\x86":
        _, header, flags, count, size, height, width = struct.unpack_from("<7I", data, 4)
        glyphs = [data[header + k * size:header + (k + 1) * size] for k in range(count)]
        at = header + count * size
        codes = {}
        if flags & 1:
            for index in range(count):
                end = data.index(b"\xff", at)
                entry = data[at:end].split(b"\xfe")[0]
                for ch in entry.decode("utf-8", "replace"):
                    codes.setdefault(ord(ch), index)
                at = end + 1
        return width, height, (width + 7) // 8, glyphs, codes
    sys.exit("not a PSF font")


def main():
    source, out, name = sys.argv[1], sys.argv[2], sys.argv[3]
    chars = sys.argv[4] if len(sys.argv) > 4 else None
    data = open(source, "rb").read()
    if data[:2] == b"\x1f\x8b":
        data = gzip.decompress(data)
    width, height, rowbytes, glyphs, codes = read_psf(data)
    if not codes:  # no Unicode table: the glyphs stand at their own codes
        codes = {k: k for k in range(len(glyphs))}
    descent = height // 4
    lines = [
        "STARTFONT 2.1",
        "FONT -console-%s-medium-r-normal--%d-%d-75-75-c-%d-iso10646-1" % (name, height, height * 10, width * 10),
        "SIZE %d 75 75" % height,
        "FONTBOUNDINGBOX %d %d 0 %d" % (width, height, -descent),
        "STARTPROPERTIES 4",
        "FONT_ASCENT %d" % (height - descent),
        "FONT_DESCENT %d" % descent,
        'CHARSET_REGISTRY "ISO10646"',
        'CHARSET_ENCODING "1"',
        "ENDPROPERTIES",
        "CHARS %d" % len(codes),
    ]
    for code in sorted(codes):
        glyph = glyphs[codes[code]]
        lines += [
            "STARTCHAR U+%04X" % code,
            "ENCODING %d" % code,
            "SWIDTH %d 0" % (width * 1000 // height),
            "DWIDTH %d 0" % width,
            "BBX %d %d 0 %d" % (width, height, -descent),
            "BITMAP",
        ]
        lines += [glyph[r * rowbytes:(r + 1) * rowbytes].hex().upper() for r in range(height)]
        lines.append("ENDCHAR")
    lines.append("ENDFONT")
    open(out, "w").write("\n".join(lines) + "\n")
    if chars:
        open(chars, "w").write("".join("%04X\n" % code for code in sorted(codes)))


main()
