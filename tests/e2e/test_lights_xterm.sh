#!/usr/bin/env bash
# The lights and the line drawing as a real xterm draws them, read off screenshots of its window
# on a virtual X display (Xvfb).
#
# Legible lights: in xterm's default font (and in DejaVu Sans Mono, Terminus and a Linux console's
# font, the game told that font's characters as a console tells them, where they are installed),
# on a wildcat design's board with every light off and then every light on, each light's bars
# stand apart from its letter: between the letter's ink and each bar there is at least one column
# of background pixels.
#
# Line drawing under LC_ALL=C (no UTF-8): xterm's acsc has no block, so a block must not go out
# as the line-drawing character '0', which xterm shows as a digit zero. The settings' colour
# sample looks exactly like the '#' beside it, no bar of a light looks like the menu's digit
# zero, and the board's frame is a line that runs through its cells from edge to edge.
#
# XTERM_SHOTS=DIR keeps the screenshots there (PNG). Needs Xvfb, xterm, xdotool, ImageMagick's
# import and python3 (scripts/deps.sh test); without them it says so and passes.
# Arguments: the game binary and the source folder.
set -u
bin=$(realpath "$1")
for tool in Xvfb xterm xdotool import python3; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is missing (scripts/deps.sh test)"; exit 0; }
done

work=$(mktemp -d)
xvfb_pid= xterm_pid=
cleanup() {
  [ -n "$xterm_pid" ] && kill "$xterm_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*" >&2
  echo "---- the game's output, its text ----" >&2
  tr -c '[:print:]\n' ' ' <"$work/output" | tr -s ' ' | tail -c 600 >&2
  echo >&2
  exit 1
}

# Runs the game in a pseudo-terminal of the xterm's size, its output passed to the xterm
# untouched and copied to $work/output; writes the window's id first.
cat >"$work/relay.py" <<'EOF'
import fcntl, os, pty, select, sys, termios, tty

output, window, command = sys.argv[1], sys.argv[2], sys.argv[3:]
with open(window, "w") as f:
    f.write(os.environ.get("WINDOWID", ""))
size = fcntl.ioctl(0, termios.TIOCGWINSZ, b"\0" * 8)
pid, master = pty.fork()
if pid == 0:
    fcntl.ioctl(0, termios.TIOCSWINSZ, size)
    os.execv(command[0], command)
tty.setraw(0)
log = open(output, "ab", buffering=0)
while True:
    ready = select.select([master, 0], [], [])[0]
    if 0 in ready:
        os.write(master, os.read(0, 4096))
    if master in ready:
        try:
            data = os.read(master, 65536)
        except OSError:
            break
        if not data:
            break
        os.write(1, data)
        log.write(data)
EOF

# Reads cells of a screenshot (a PPM of the window, 80 x 25 cells): `ink COLUMN ROW` prints the
# cell's ink as rows of '#' and '.', ink being every pixel unlike the blank cell at column 79 of
# row 3; `gaps` checks the 25 lights and prints one line for each light whose bars touch its
# letter (or whose bar or letter has no ink).
cat >"$work/cells.py" <<'EOF'
import sys

def load(path):
    data = open(path, "rb").read()
    fields, at = [], 0
    while len(fields) < 4:
        while data[at:at + 1].isspace():
            at += 1
        if data[at:at + 1] == b"#":
            at = data.index(b"\n", at)
            continue
        end = at
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[at:end])
        at = end
    width, height = int(fields[1]), int(fields[2])
    return width, height, data[at + 1:]

width, height, pixels = load(sys.argv[1])
if width % 80 or height % 25:
    sys.exit("the window is %dx%d, not a whole number of cells" % (width, height))
cw, ch = width // 80, height // 25

def pixel(x, y):
    at = 3 * (y * width + x)
    return pixels[at:at + 3]

background = pixel(78 * cw + cw // 2, 2 * ch + ch // 2)

def inked_columns(column, row, cells):
    """For each pixel column of `cells` cells from (column, row), whether any pixel is ink."""
    x0, y0 = (column - 1) * cw, (row - 1) * ch
    return [any(pixel(x, y) != background for y in range(y0, y0 + ch))
            for x in range(x0, x0 + cells * cw)]

def mask(column, row):
    x0, y0 = (column - 1) * cw, (row - 1) * ch
    return "\n".join("".join("#" if pixel(x, y) != background else "." for x in range(x0, x0 + cw))
                     for y in range(y0, y0 + ch))

if sys.argv[2] == "ink":
    print(mask(int(sys.argv[3]), int(sys.argv[4])))
elif sys.argv[2] == "gaps":
    for k in range(25):
        column, row = 25 + 6 * (k % 5), 8 + 2 * (k // 5)
        inked = inked_columns(column, row, 3)
        # The runs of inked pixel columns across the light's three cells.
        runs, start = [], None
        for x, on in enumerate(inked + [False]):
            if on and start is None:
                start = x
            if not on and start is not None:
                runs.append((start, x - 1))
                start = None
        letter = chr(65 + k)
        if len(runs) < 3:
            print("%s: %d runs of ink across the light (bar, letter, bar apart need 3): %s"
                  % (letter, len(runs), "".join("#" if on else "." for on in inked)))
        elif runs[0][1] >= cw or runs[-1][0] < 2 * cw:
            print("%s: a bar runs into the letter's cell: %s"
                  % (letter, "".join("#" if on else "." for on in inked)))
elif sys.argv[2] == "calm":
    # Every pixel of each light's three cells (from `column`), the blank cells beside them and
    # the blank row under them is the background or a grey: no ink of a colour left behind.
    for k in range(25):
        column, row = 25 + 6 * (k % 5), 8 + 2 * (k // 5)
        coloured = []
        for r in (row, row + 1):
            for c in range(column - 1, column + 4):
                x0, y0 = (c - 1) * cw, (r - 1) * ch
                for y in range(y0, y0 + ch):
                    for x in range(x0, x0 + cw):
                        p = pixel(x, y)
                        if p != background and not (p[0] == p[1] == p[2]):
                            coloured.append((c, r, x - x0, y - y0, tuple(p)))
        if coloured:
            c, r, dx, dy, p = coloured[0]
            print("%s: %d pixels of colour, the first in the cell at column %d, row %d (pixel %d, %d: %s)"
                  % (chr(65 + k), len(coloured), c, r, dx, dy, p))
elif sys.argv[2] == "line":
    # Whether a pixel row of the cell is ink from its first pixel to its last.
    column, row = int(sys.argv[3]), int(sys.argv[4])
    print("yes" if any(set(line) == {"#"} for line in mask(column, row).split("\n")) else "no")
EOF

# A Linux console's font, where one is installed (console-setup-linux's Uni2-VGA16, or the .psf
# font QUENDARIUM_CONSOLE_FONT names): made an X font for the server, with the characters it has
# for the game, which is told them as a Linux console tells them (console_font.c).
console_font=${QUENDARIUM_CONSOLE_FONT:-/usr/share/consolefonts/Uni2-VGA16.psf.gz}
fontpath=() console_name=
if [ -f "$console_font" ] && command -v cc >/dev/null && command -v mkfontdir >/dev/null; then
  mkdir "$work/fonts"
  python3 "$2/scripts/psf2bdf.py" "$console_font" "$work/fonts/console.bdf" quendarium \
    "$work/console.chars" && mkfontdir "$work/fonts" &&
    cc -shared -fPIC -o "$work/console.so" "$2/tests/e2e/console_font.c" -ldl ||
    { echo "FAIL: the console's font cannot be made ready" >&2; exit 1; }
  console_name=$(sed -n 's/^FONT //p' "$work/fonts/console.bdf")
  fontpath=(-fp "/usr/share/fonts/X11/misc,/usr/share/fonts/X11/Type1,built-ins,$work/fonts")
fi

Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp "${fontpath[@]}" 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { cat "$work/xvfb.log" >&2; echo "FAIL: Xvfb did not start" >&2; exit 1; }
export DISPLAY=:$(cat "$work/display")

# Starts the game in a fresh xterm of 80x25 cells with no border: LOCALE, then xterm's options;
# the game's environment gets game_env too.
game_env=()
start() {
  local locale=$1
  shift
  [ -n "$xterm_pid" ] && { kill "$xterm_pid" 2>/dev/null; wait "$xterm_pid" 2>/dev/null; }
  rm -rf "$work/game" "$work/window"
  mkdir "$work/game"
  : >"$work/output"
  mark=0
  (cd "$work/game" && LANG=$locale LC_ALL=$locale exec env "${game_env[@]}" xterm -geometry 80x25+0+0 -bw 0 +sb \
    -xrm 'XTerm*internalBorder: 0' -xrm 'XTerm*cursorBlink: false' "$@" \
    -e python3 "$work/relay.py" "$work/output" "$work/window" "$bin" --dir .) 2>"$work/xterm.log" &
  xterm_pid=$!
  for _ in $(seq 100); do [ -s "$work/window" ] && break; sleep 0.1; done
  window=$(cat "$work/window" 2>/dev/null)
  [ -n "$window" ] || fail "the xterm gave no window id ($(cat "$work/xterm.log"))"
}

# Waits until the game has sent TEXT since the last mark, and then a little for the xterm.
wait_for() {
  local i
  for i in $(seq 1 200); do
    if tail -c +$((mark + 1)) "$work/output" | grep -aqF -- "$1"; then
      mark=$(stat -c %s "$work/output")
      sleep 0.4
      return 0
    fi
    sleep 0.05
  done
  fail "never saw: $1"
}
# Keys go where the pointer is (no window manager gives the focus): into the xterm.
keys() { xdotool mousemove 200 200 type --delay 30 "$1"; }
enter() { xdotool mousemove 200 200 key Return; }

# Saves the window as $work/NAME.ppm (and as a PNG under XTERM_SHOTS).
shot() {
  import -window "$window" -depth 8 "$work/$1.ppm" || fail "no screenshot of the xterm"
  if [ -n "${XTERM_SHOTS:-}" ]; then
    mkdir -p "$XTERM_SHOTS"
    import -window "$window" "$XTERM_SHOTS/$1.png"
  fi
}
cells() { python3 "$work/cells.py" "$@" || fail "cannot read the screenshot $1"; }

# The screenshot SHOT (in xterm's default font) shows no colour left beside the lights: WHAT is
# named in the failure, OK said when it holds.
no_trace() {
  local faults
  faults=$(cells "$work/$1.ppm" calm)
  [ -z "$faults" ] || fail "in fixed, $2 leave colour behind:
$faults"
  echo "ok: $3"
}

# A wildcat design's board, every light off and then, pressed one by one, every light on.
legible() {
  local font=$1
  shift
  start C.UTF-8 "$@"
  wait_for "to continue . . ."
  enter
  wait_for "Please enter a choice:"
  keys 4
  wait_for "filename of your board:"
  keys Lit
  enter
  wait_for "title of your board:"
  keys Lit
  enter
  wait_for "MOVE?"
  shot "lights-off-$font"
  keys abcdefghijklmnopqrstuvwxy
  wait_for "Y"
  shot "lights-on-$font"
  local state faults
  for state in off on; do
    faults=$(cells "$work/lights-$state-$font.ppm" gaps)
    [ -z "$faults" ] || fail "in $font, lights $state: bars touch their letters:
$faults"
  done
  echo "ok: every light's bars stand apart from its letter in $font"
}

# A wildcat design in xterm's default font: lights switched on by presses, then off again by the
# same presses (each light and its neighbours one colour on, of one colour): no trace of the
# colour beside them.
switched_off() {
  start C.UTF-8
  wait_for "to continue . . ."
  enter
  wait_for "Please enter a choice:"
  keys 4
  wait_for "filename of your board:"
  keys Off
  enter
  wait_for "title of your board:"
  keys Off
  enter
  wait_for "MOVE?"
  keys acegikmoqsuwy
  wait_for "Y"
  shot lights-some-on-fixed
  keys acegikmoqsuwy
  wait_for "Y"
  shot lights-switched-off-fixed
  no_trace lights-switched-off-fixed "lights switched on and off again" "lights switched off leave no trace in fixed"
}

# The first sample board solved in the board player (h, r): the lights switched off leave no
# trace of their colour.
sample_solved() {
  start C.UTF-8
  printf 'Start here: two crosses\r\n11HR 100\r\n\r\n' >"$work/game/1twins.brd"
  wait_for "to continue . . ."
  enter
  wait_for "Please enter a choice:"
  keys 5
  wait_for "you wish to load:"
  keys 1twins
  enter
  wait_for "MOVE?"
  keys h
  sleep 0.5
  keys r
  wait_for "oh brave one:"
  shot "sample-solved-fixed"
  no_trace sample-solved-fixed "the lights of the solved sample" "no trace beside the lights of the solved sample in fixed"
}

# A practice game in xterm's default font: a few presses, then z and its GAME OVER, the lights
# then shown off: no trace of their colours beside them.
game_over() {
  start C.UTF-8
  wait_for "to continue . . ."
  enter
  wait_for "Please enter a choice:"
  keys 2
  wait_for "MOVE?"
  keys acegikmoqsuwy
  sleep 1
  keys z
  wait_for "GAME OVER"
  shot "game-over-fixed"
  no_trace game-over-fixed "the lights after GAME OVER" "no trace beside the lights after GAME OVER in fixed"
}

legible fixed
switched_off
sample_solved
game_over
if fc-list | grep -q 'DejaVu Sans Mono'; then
  legible dejavu -fa 'DejaVu Sans Mono' -fs 13
fi
# (xlsfonts succeeds even where nothing matches: what it lists tells.)
if xlsfonts -fn '-*-terminus-medium-r-normal--16-*-iso10646-1' 2>/dev/null | grep -q .; then
  legible terminus -fn '-*-terminus-medium-r-normal--16-*-iso10646-1'
fi
if [ -n "$console_name" ]; then
  game_env=("LD_PRELOAD=$work/console.so" "CONSOLE_FONT_CHARS=$work/console.chars")
  legible console -fn "$console_name"
  game_env=()
fi

# Under LC_ALL=C, bold drawn in the same glyphs (no bold font, no overstrike), so that the
# shapes of a lit light and of plain text compare.
start C -xrm 'XTerm*allowBoldFonts: false' -xrm 'XTerm*boldMode: false'
wait_for "to continue . . ."
enter
wait_for "Please enter a choice:"
shot menu-c
zero=$(cells "$work/menu-c.ppm" ink 1 20)
keys 2
wait_for "MOVE?"
shot practice-c
for k in $(seq 0 24); do
  column=$((25 + 6 * (k % 5))) row=$((8 + 2 * (k / 5)))
  for bar in $((column - 1)) $((column + 1)); do
    [ "$(cells "$work/practice-c.ppm" ink "$bar" "$row")" != "$zero" ] ||
      fail "under LC_ALL=C a bar of light $(printf "\\$(printf '%03o' $((65 + k)))") shows as a digit zero"
  done
done
[ "$(cells "$work/practice-c.ppm" line 24 6)" = yes ] || fail "under LC_ALL=C the frame's top is no line"
keys z
wait_for "to continue . . ."
enter
wait_for "Please enter a choice:"
keys 8
wait_for "Colours (difficulty)"
enter
wait_for "colour #1:"
shot settings-c
[ "$(cells "$work/settings-c.ppm" ink 17 5)" = "$(cells "$work/settings-c.ppm" ink 13 5)" ] ||
  fail "under LC_ALL=C the colour sample is not the '#' that stands in for a block:
$(cells "$work/settings-c.ppm" ink 17 5)"
echo "PASS: the lights and the line drawing in xterm"
