#!/usr/bin/env bash
# A terminal that types too much, falls behind or claims a huge size, in a pseudo-terminal this
# test holds itself (reliability_terminal.py): a key flood and a flood of malformed mouse reports
# at the practice board keep the memory at the menu's, z after a paste of 10 000 letters ends the
# game within 1 s, a non-blocking terminal that stops reading is waited for and given back
# whole, and LINES and COLUMNS of 10 000 and more change nothing; a Linux console (TERM=linux,
# whose size only the kernel knows) plays; mouse reports cut in two by a slow link are never
# keys; a board's title pasted at once is kept whole. Arguments: the game binary and the source
# folder; FLOOD_SECONDS (15) sets the length of the key flood.
set -u
exec python3 "$(dirname "$0")/reliability_terminal.py" "$1" "${FLOOD_SECONDS:-15}"
