"""A terminal that types too much, falls behind or lies about its size, the real game in a
pseudo-terminal of this script's own (ptygame.py). Each case prints one line of figures; a fault
is counted and the script ends with status 1 after every case has run.

    python3 reliability_terminal.py GAME [FLOOD_SECONDS] [CASE...]
"""

import os
import shutil
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from ptygame import PtyGame  # noqa: E402

TITLE = b"to continue . . ."
MENU = b"Please enter a choice:"
PRACTICE = b"press 'z' to exit"
OVER = b"GAME OVER"
# The practice game starting 15 presses deep with three colours: random presses do not solve it.
SETTINGS = b"9\r\n12\r\n14\r\n3\r\n15\r\n8\r\n5\r\n"
LETTERS = b"qwertyuiopasdfghjklxcvbnm"

faults = []
directories = []  # the games' directories, removed at the end


def fault(case, text):
    faults.append(f"{case}: {text}")
    print(f"FAULT {case}: {text}", file=sys.stderr)


def start(binary, **options):
    directory = tempfile.mkdtemp(prefix="quendarium-pty.")
    directories.append(directory)
    with open(os.path.join(directory, "vornix.cfg"), "wb") as settings:
        settings.write(SETTINGS)
    return PtyGame(binary, directory, **options)


def to_practice(game):
    game.wait_for(TITLE)
    game.send(b"\r")
    game.wait_for(MENU)
    game.pump(0.3)
    menu = game.peak_kib()
    game.mark()
    game.send(b"2")
    game.wait_for(PRACTICE)
    game.pump(0.3)
    return menu


def quit_from_practice(case, game, seconds=2.0):
    """Ends the practice game with z, within `seconds`; then Enter, quit, Enter: status 0."""
    game.mark()
    typed = time.monotonic()
    game.send(b"z")
    game.wait_for(OVER, 30)
    took = time.monotonic() - typed
    if took > seconds:
        fault(case, f"z ended the practice game after {took:.2f} s, not within {seconds} s")
    game.send(b"\r")
    game.wait_for(MENU)
    game.send(b"0")
    game.wait_for(b"Have a pleasant existence")
    game.send(b"\r")
    status = game.finish()
    if status != 0:
        fault(case, f"status {status}, not 0")
    return took


def flood(binary, seconds):
    """Keys typed as fast as the terminal takes them: memory stays at the menu's."""
    game = start(binary)
    try:
        menu = to_practice(game)
        typed = game.flood(LETTERS, seconds)
        peak = game.peak_kib()
        if peak - menu > 1024:
            fault("flood", f"peak memory {peak} KiB, {peak - menu} KiB over the menu's {menu} KiB")
        took = quit_from_practice("flood", game)
        print(f"flood: {typed} keys in {seconds} s; peak {peak} KiB against {menu} KiB at the "
              f"menu; z acted after {took:.2f} s")
    finally:
        game.kill()


def paste(binary, letters):
    """A paste of `letters` letters, then z: the practice game ends within a second (of the
    paste only its last few keys wait before the z)."""
    game = start(binary)
    try:
        to_practice(game)
        game.send((LETTERS * (letters // len(LETTERS) + 1))[:letters])
        took = quit_from_practice("paste", game, 1.0)
        print(f"paste: {letters} letters, then z: the game over after {took:.2f} s")
    finally:
        game.kill()


def reports(binary, seconds):
    """Mouse reports of no form a terminal sends: they come to nothing more than keys would."""
    game = start(binary)
    bad = b"\x1b[<0;1;1;1M" + b"\x1b[M  " + b"\x1b[<" + b"1" * 40 + b";1;1M"
    try:
        menu = to_practice(game)
        typed = game.flood(bad, seconds)
        peak = game.peak_kib()
        if peak - menu > 1024:
            fault("reports", f"peak memory {peak} KiB, {peak - menu} KiB over the menu's {menu} KiB")
        took = quit_from_practice("reports", game)
        print(f"reports: {typed} bytes of malformed reports in {seconds} s; peak {peak} KiB "
              f"against {menu} KiB at the menu; z acted after {took:.2f} s")
    finally:
        game.kill()


def behind(binary):
    """A non-blocking terminal that stops reading while the game repaints: the game waits for
    it and goes on; at the end the terminal is given back whole."""
    game = start(binary, nonblocking=True)
    try:
        to_practice(game)
        # Resizes back and forth, each a whole repaint, with nothing read: more than the
        # terminal holds.
        before = len(game.output)
        for i in range(60):
            game.resize(26 if i % 2 == 0 else 25, 81 if i % 2 == 0 else 80)
            time.sleep(0.02)
        time.sleep(1.0)
        game.mark()
        game.pump(0.5)
        sent = len(game.output) - before
        quit_from_practice("behind", game, 5.0)
        tail = bytes(game.output[-64:])
        restored = b"\x1b[?1049l" in tail and b"1000l" in tail
        print(f"behind: 60 repaints unread for 2.2 s, {sent} bytes then read; "
              f"left the alternate screen and the mouse at the end: {restored}")
        if not restored:
            fault("behind", f"the leave string did not come at the end: {tail!r}")
    finally:
        game.kill()


def huge(binary):
    """LINES and COLUMNS of ten thousand and more: the game sizes itself from the terminal."""
    game = start(binary)
    try:
        plain = game.wait_for(TITLE)
        normal = game.peak_kib()
    finally:
        game.kill()
    for size in ("10000", "30000", "99999"):
        game = start(binary, env={"LINES": size, "COLUMNS": size})
        try:
            took = game.wait_for(TITLE, 30)
            peak = game.peak_kib()
            print(f"huge: LINES=COLUMNS={size}: title after {took * 1000:.0f} ms "
                  f"({plain * 1000:.0f} ms without), peak {peak} KiB ({normal} KiB without)")
            if took > 1.0 or peak - normal > 1024:
                fault("huge", f"LINES=COLUMNS={size}: title after {took:.2f} s, peak {peak} KiB")
        except AssertionError as error:
            fault("huge", f"LINES=COLUMNS={size}: {error}")
        finally:
            game.kill()


def console(binary):
    """TERM=linux, whose terminfo holds no size (a Linux console's comes from the kernel): the
    title, the menu and the quit with status 0, with LINES and COLUMNS of 99999 ignored and with
    a terminal that reports no size."""
    for what, env, rows, cols in (("plain", {}, 25, 80),
                                  ("LINES=COLUMNS=99999", {"LINES": "99999", "COLUMNS": "99999"}, 25, 80),
                                  ("no size reported", {}, 0, 0)):
        game = start(binary, env={"TERM": "linux", **env}, rows=rows, cols=cols)
        try:
            game.wait_for(TITLE, 5)
            peak = game.peak_kib()
            game.send(b"\r")
            game.wait_for(MENU, 5)
            game.send(b"0")
            game.wait_for(b"Have a pleasant existence", 5)
            game.send(b"\r")
            status = game.finish()
            print(f"console: TERM=linux, {what}: title, menu, quit with status {status}, "
                  f"peak {peak} KiB")
            if status != 0:
                fault("console", f"TERM=linux, {what}: status {status}, not 0")
            if peak > 64 * 1024:
                fault("console", f"TERM=linux, {what}: peak memory {peak} KiB")
        except AssertionError as error:
            fault("console", f"TERM=linux, {what}: {error}")
        finally:
            game.kill()


def split(binary):
    """Mouse reports cut in two by a slow link, the rest 100 ms after the head: no byte of them
    is a key, at the menu (where 0 quits) and on a board (where M presses a light); after a head
    whose rest never comes the game goes on."""
    halves = [(b"\x1b[<0;10", b";5M"), (b"\x1b[<0;1", b"0;5M"), (b"\x1b[<0", b";10;5M"),
              (b"\x1b[<", b"0;10;5M"), (b"\x1b[", b"<0;10;5M"), (b"\x1b[<0;10;5", b"M"),
              (b"\x1b[<0;10;5", b"m"), (b"\x1b[M", b" *%")]
    for term, args in (("xterm-256color", ()), ("xterm-256color", ("--no-mouse",)), ("linux", ())):
        what = f"TERM={term} {' '.join(args)}".strip()
        game = start(binary, env={"TERM": term}, args=args)
        try:
            game.wait_for(TITLE)
            game.send(b"\r")
            game.wait_for(MENU)
            for place in ("the menu", "a board"):
                game.pump(0.3)
                game.mark()
                for head, tail in halves:
                    game.send(head)
                    game.pump(0.1)
                    game.send(tail)
                    game.pump(0.1)
                game.pump(0.2)
                sent = bytes(game.output[game.since:])
                print(f"split: {what}, at {place}: {len(halves)} reports in two halves, "
                      f"{len(sent)} bytes sent back")
                if sent:
                    fault("split", f"{what}, at {place}: the halves were taken as keys: {sent[:200]!r}")
                if place == "the menu":
                    game.send(b"2")
                    game.wait_for(PRACTICE)
            # A head whose rest never comes, then keys: the game goes on (where curses reads the
            # reports, it takes the first key after the head for the report's).
            game.mark()
            game.send(b"\x1b[<0;1")
            game.pump(0.2)
            game.send(b"z")
            game.pump(0.3)
            game.send(b"z")
            game.wait_for(OVER)
            game.send(b"\r")
            game.wait_for(MENU)
            game.send(b"0")
            game.wait_for(b"Have a pleasant existence")
            game.send(b"\r")
            status = game.finish()
            if status != 0:
                fault("split", f"{what}: status {status}, not 0")
        except AssertionError as error:
            fault("split", f"{what}: {error}")
        finally:
            game.kill()


def title(binary):
    """A board's title of 40 characters pasted at once, its Enter with it: kept whole."""
    game = start(binary)
    text = b"Lanterns-of-the-far-shore-in-the-autumn!"
    try:
        game.wait_for(TITLE)
        game.send(b"\r")
        game.wait_for(MENU)
        game.send(b"4")
        game.wait_for(b"filename of your board:")
        game.send(b"Pasted\r")
        game.wait_for(b"title of your board:")
        game.pump(0.2)
        game.mark()
        game.send(text + b"\r")
        game.wait_for(b"MOVE?")
        game.pump(0.3)
        kept = text in game.output[game.since:]
        print(f"title: a pasted title of {len(text)} characters kept whole: {kept}")
        if not kept:
            fault("title", f"the pasted title did not show whole: {bytes(game.output[game.since:])[-120:]!r}")
    finally:
        game.kill()


def main():
    binary = os.path.abspath(sys.argv[1])
    seconds = float(sys.argv[2]) if len(sys.argv) > 2 else 15.0
    chosen = sys.argv[3:] or ["flood", "paste", "reports", "behind", "huge", "console", "split",
                              "title"]
    cases = {
        "console": lambda: console(binary),
        "split": lambda: split(binary),
        "title": lambda: title(binary),
        "flood": lambda: flood(binary, seconds),
        "paste": lambda: paste(binary, 10000),
        "reports": lambda: reports(binary, seconds / 3),
        "behind": lambda: behind(binary),
        "huge": lambda: huge(binary),
    }
    for name in chosen:
        try:
            cases[name]()
        except AssertionError as error:
            fault(name, str(error))
    for directory in directories:
        shutil.rmtree(directory, ignore_errors=True)
    if faults:
        print(f"FAIL: {len(faults)} faults", file=sys.stderr)
        sys.exit(1)
    print("PASS")


if __name__ == "__main__":
    main()
