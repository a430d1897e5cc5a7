#!/usr/bin/env python3
"""A page file as a web server sends it compressed: FILE.gz beside FILE, gzip at level 9, with no
name or time in its header, so that the same file always gives the same bytes.

    compress.py FILE FILE.gz
"""
import gzip
import os
import sys

if len(sys.argv) != 3:
    sys.exit(__doc__)
with open(sys.argv[1], "rb") as source:
    data = source.read()
with open(sys.argv[2] + ".new", "wb") as target:
    target.write(gzip.compress(data, compresslevel=9, mtime=0))
# Put in place whole: a server never sends half a file.
os.replace(sys.argv[2] + ".new", sys.argv[2])
