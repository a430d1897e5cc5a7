#!/usr/bin/env python3
"""The page as it is sent: index.html with the page's own scripts and its style written into it,
so that the first screen waits for no request of them and no parse of a file of its own.

    make_page.py INDEX.html OUT.html

Each <script src="NAME.js"></script> of index.html but the game's code (quendarium.js, which the
link makes) becomes <script>...</script> with NAME.js from beside index.html in it, below the
first line of eager.js (the script compiled as it is read, not function by function at first
call: the page's start calls nearly all of them), and each <link rel="stylesheet"
href="NAME.css"> becomes <style>...</style> with NAME.css in it.
"""
import os
import re
import sys

if len(sys.argv) != 3:
    sys.exit(__doc__)
source = os.path.dirname(os.path.abspath(sys.argv[1]))
with open(sys.argv[1], encoding="utf-8") as page:
    html = page.read()


def contents(name, closing):
    with open(os.path.join(source, name), encoding="utf-8") as part:
        text = part.read()
    # The file must not end the element it is put in.
    if closing in text.lower():
        sys.exit("%s holds %s: it cannot be put into the page" % (name, closing))
    return text


EAGER = contents("eager.js", "</script").splitlines()[0]


def script(match):
    if match.group(1) == "quendarium.js":
        return match.group(0)
    return "<script>" + EAGER + "\n" + contents(match.group(1), "</script") + "</script>"


def style(match):
    return "<style>\n" + contents(match.group(1), "</style") + "</style>"


html = re.sub(r'<script src="([\w.-]+\.js)"></script>', script, html)
html = re.sub(r'<link rel="stylesheet" href="([\w.-]+\.css)">', style, html)
with open(sys.argv[2] + ".new", "w", encoding="utf-8") as out:
    out.write(html)
os.replace(sys.argv[2] + ".new", sys.argv[2])
