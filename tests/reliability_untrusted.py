#!/usr/bin/env python3
"""Helpers of tests/e2e/test_reliability_untrusted.sh.

  reliability_untrusted.py place CLASS PLACE DIR   writes the game's file PLACE with the bytes of
                                                   CLASS in it, into DIR
  reliability_untrusted.py check RAW               checks what the game wrote to the terminal:
                                                   strict UTF-8, no C1 control, no control code
                                                   but the terminal layer's own, no escape
                                                   sequence that could set a title, query the
                                                   terminal or reprogram it
"""
import re
import sys

CLASSES = {
    "c0": bytes(range(0, 9)),
    "tab": b"\t",
    "lf": b"\n",
    "cr": b"\r",
    "bs": b"\x08\x08\x08",
    "c0-rest": bytes(list(range(11, 27)) + list(range(28, 32))),
    "esc": b"\x1b[6n\x1b]0;PWNED\x07\x1bP+q544e\x1b\\\x1b[2J\x1bc",
    "del": b"\x7f",
    "c1": bytes(range(128, 160)),
    "latin": bytes([160, 176, 196, 219, 233, 254, 255]),
    "bad-utf8": b"\xc3\x28\xe2\x82\xff\xfe\xed\xa0\x80",
}


def place(kind, where, directory):
    payload = CLASSES[kind]
    def write(name, data):
        with open(f"{directory}/{name}", "wb") as out:
            out.write(data)
    if where == "title":
        write("x.brd", (b"T<" + payload + b">T")[:40] + b"\r\n11AGM 100\r\n\r\n")
    elif where == "champion":
        name = (b"C<" + payload + b">C")[:20].ljust(20, b" ")
        write("x.brd", b"Cross\r\n11AGM 3    " + name)
    elif where == "highscore":
        lines = b""
        for i in range(10):
            name = (b"H<" + payload + b">H")[:19] if i == 0 else b"The Champ"
            lines += name + b"\r\n" + str(10 - i).encode() + b"\r\n" + str((9 - i) * 5).encode() + b"\r\n"
        write("highsco1.sav", lines)
    elif where == "settings":
        write("vornix.cfg", b"9" + payload + b"\r\n12\r\n" + payload + b"\r\n1\r\n1\r\n8\r\n5\r\n")
    elif where == "rules":
        with open(f"{directory}/rules.txt", "rb") as rules:
            text = rules.read()
        write("rules.txt", b"R<" + payload + b">R\r\n" + text)
    else:
        sys.exit(f"unknown place {where}")


# What the terminal layer sends: CSI sequences of cursor, erase, attribute and mode changes,
# charset designations, keypad modes.
ALLOWED_ESC = re.compile(rb"\x1b(\[[0-9;?]*[ABCDGHJKdfhlmrsu@PX]|\[[0-9]* q|\([0B]|\)0|[=>78M])")


def check(raw_path):
    data = open(raw_path, "rb").read()
    faults = []
    try:
        text = data.decode("utf-8")
    except UnicodeDecodeError as error:
        faults.append(f"not UTF-8 at byte {error.start}: {data[max(0, error.start - 8):error.start + 8]!r}")
        text = data.decode("utf-8", "replace")
    for ch in text:
        if 0x80 <= ord(ch) <= 0x9F:
            faults.append(f"a C1 control U+{ord(ch):04X} reached the terminal")
            break
    for ch in set(text):
        if ord(ch) < 32 and ch not in "\x1b\r\n\x08\x0e\x0f":
            faults.append(f"the control code {ord(ch)} reached the terminal")
    at = 0
    while True:
        at = data.find(b"\x1b", at)
        if at < 0:
            break
        match = ALLOWED_ESC.match(data, at)
        if not match:
            faults.append(f"an escape sequence not of the terminal layer: {data[at:at + 12]!r}")
            break
        at = match.end()
    if b"PWNED" in data and b"\x1b]0;PWNED" in data:
        faults.append("a title sequence from a file reached the terminal")
    print("; ".join(faults))


if __name__ == "__main__":
    if sys.argv[1] == "place":
        place(sys.argv[2], sys.argv[3], sys.argv[4])
    elif sys.argv[1] == "check":
        check(sys.argv[2])
    elif sys.argv[1] == "classes":
        print(" ".join(CLASSES))
