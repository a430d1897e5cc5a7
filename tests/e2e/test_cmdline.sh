#!/usr/bin/env bash
# The command line end to end: --help and --version answer with no terminal at all; a bad
# argument is one line on stderr and status 2 before the terminal is touched; the game keeps its
# files in --dir DIR or in the per-user directory ($XDG_DATA_HOME/quendarium, else
# ~/.local/share/quendarium), made with mode 0700; a directory that cannot be made or entered is
# refused by name; the rules are found in the game directory first and beside the program after
# it; a board file named on the command line is played after the title, with the checks of a
# typed one, and the menu follows; Escape (and q) leave the instructions and Escape the two name
# prompts; a quit through the farewell ends with status 0.
# Arguments: the game binary and the source folder.
set -u
. "$(dirname "$0")/lib.sh"
bin=$(realpath "$1")
root=$(realpath "$2")
esc=$'\033'
version=$(sed -n 's/^project(quendarium VERSION \([0-9][0-9.]*\) .*/\1/p' "$root/CMakeLists.txt")
[ -n "$version" ] || e2e_fail "no project version in CMakeLists.txt"
usage="quendarium [--dir DIR] [--mute] [--no-mouse] [--print-code] [BOARD.brd | --code CODE | --daily | --day YYYY-MM-DD]"

work=$(mktemp -d)
E2E_ROOTS+=("$work")
cd "$work" || exit 1
# Nothing below may reach the real home directory.
export HOME="$work/home" XDG_DATA_HOME="$work/data"

mode_of() { stat -c %a "$1" 2>/dev/null; }

# ---- answers without a terminal: input from /dev/null, output into a pipe, no TERM ----
for how in devnull pipe noterm; do
  for ask in --help --version; do
    rm -f out err
    case $how in
      devnull) "$bin" "$ask" </dev/null >out 2>err; status=$? ;;
      pipe) "$bin" "$ask" </dev/null 2>err | cat >out; status=${PIPESTATUS[0]} ;;
      noterm) env -u TERM "$bin" "$ask" </dev/null >out 2>err; status=$? ;;
    esac
    [ "$status" = 0 ] || e2e_fault "$ask ($how): status $status, not 0"
    [ -s err ] && e2e_fault "$ask ($how): stderr holds $(cat -v err)"
    grep -q "$esc" out && e2e_fault "$ask ($how): an escape byte on stdout"
    if [ "$ask" = --version ]; then
      [ "$(cat out)" = "quendarium $version" ] || e2e_fault "--version ($how) says '$(cat out)'"
    else
      [ "$(head -1 out)" = "Usage: $usage" ] || e2e_fault "--help ($how) begins '$(head -1 out)'"
      for option in --dir --mute --no-mouse --help --version BOARD.brd --code --daily --day --print-code; do
        grep -q -- "^  $option" out || e2e_fault "--help ($how) does not describe $option"
      done
    fi
  done
done
[ -e "$HOME" ] || [ -e "$XDG_DATA_HOME" ] && e2e_fault "--help or --version made a directory"

# ---- bad usage: one line on stderr, status 2, nothing on stdout, nothing made ----
bad_cases=("--bogus" "-x" "--dir" "--dir=" "one.brd two.brd" "--mute --frobnicate --help")
for args in "${bad_cases[@]}"; do
  rm -f out err
  # shellcheck disable=SC2086  # each case is several words
  "$bin" $args </dev/null >out 2>err
  status=$?
  [ "$status" = 2 ] || e2e_fault "'$args': status $status, not 2"
  [ "$(wc -l <err)" = 1 ] || e2e_fault "'$args': stderr is not one line: $(cat -v err)"
  grep -qF "usage: $usage" err || e2e_fault "'$args': stderr shows no usage: $(cat err)"
  grep -q "^quendarium: " err || e2e_fault "'$args': stderr does not begin with the name: $(cat err)"
  [ -s out ] && e2e_fault "'$args': stdout holds $(cat -v out)"
done
# In a terminal, the refusal comes before a byte is sent to it.
e2e_start -2 -e "BIN=$bin" -c '"$BIN" --no-such-option' "$bin"
status=$(e2e_wait_exit 5)
[ "$status" = 2 ] || e2e_fault "a bad option in a terminal: status $status, not 2"
[ "$(wc -l <"$E2E_ROOT/stderr")" = 1 ] || e2e_fault "a bad option in a terminal: stderr $(cat -v "$E2E_ROOT/stderr")"
grep -q "$esc" "$E2E_ROOT/output" && e2e_fault "a bad option in a terminal: an escape byte was sent"
e2e_expect_restored
[ -e "$HOME" ] || [ -e "$XDG_DATA_HOME" ] && e2e_fault "a bad option made a directory"

# A start to the farewell and out, in the pane started last; the status it ended with.
quit_from_title() {
  e2e_wait_for "Press ENTER to continue . . ."
  e2e_keys Enter
  e2e_wait_for "Please enter a choice: "
  e2e_type 0
  e2e_wait_for "Thank you for playing."
  e2e_keys Enter
  e2e_wait_exit
}

settings_hex="39 0d 0a 31 32 0d 0a 31 34 0d 0a 31 0d 0a 31 0d 0a 38 0d 0a 35 0d 0a"
# The game ran in DIR: its settings file is there and nothing landed where it was started.
expect_game_dir() {  # what, DIR, mode wanted
  local got
  [ -f "$2/vornix.cfg" ] || { e2e_fault "$1: no vornix.cfg in $2"; return; }
  got=$(od -An -tx1 -v "$2/vornix.cfg" | tr -s ' \n' ' ' | sed 's/^ //; s/ $//')
  [ "$got" = "$settings_hex" ] || e2e_fault "$1: vornix.cfg holds $got"
  [ "$(mode_of "$2")" = "$3" ] || e2e_fault "$1: $2 has mode $(mode_of "$2"), not $3"
  [ -z "$(ls -A "$E2E_DIR")" ] || e2e_fault "$1: files where the game was started: $(ls -A "$E2E_DIR")"
}

# ---- the per-user directory ----
# name, the environment the game gets, where its files must land, and the directories made
default_cases=(
  "xdg|XDG_DATA_HOME=$work/data HOME=$work/home|$work/data/quendarium|$work/data"
  "no-xdg|-u XDG_DATA_HOME HOME=$work/home|$work/home/.local/share/quendarium|$work/home $work/home/.local $work/home/.local/share"
  "empty-xdg|XDG_DATA_HOME= HOME=$work/home|$work/home/.local/share/quendarium|$work/home"
  "relative-xdg|XDG_DATA_HOME=data HOME=$work/home|$work/home/.local/share/quendarium|$work/home"
)
for entry in "${default_cases[@]}"; do
  IFS='|' read -r name environment place made <<<"$entry"
  rm -rf "$work/home" "$work/data"
  e2e_start -e "BIN=$bin" -e "ENVIRONMENT=$environment" -c 'env $ENVIRONMENT "$BIN" --mute' "$bin"
  status=$( (quit_from_title) ) || { e2e_fault "$name: the game did not quit"; continue; }
  [ "$status" = 0 ] || e2e_fault "$name: quitting ended with status $status, not 0"
  expect_game_dir "$name" "$place" 700
  for dir in $made; do
    [ "$(mode_of "$dir")" = 700 ] || e2e_fault "$name: $dir has mode $(mode_of "$dir"), not 700"
  done
  [ -e "$E2E_DIR/data" ] && e2e_fault "$name: a relative XDG_DATA_HOME was used"
  echo "$name: files in $place"
done
# A second start finds the same directory and what the first left there.
rm -rf "$work/home" "$work/data"
mkdir -p "$work/data/quendarium" && chmod 750 "$work/data/quendarium"
printf '9\r\n12\r\n14\r\n1\r\n1\r\n8\r\n5\r\n' >"$work/data/quendarium/vornix.cfg"
e2e_start -e "BIN=$bin" -c '"$BIN"' "$bin"
status=$( (quit_from_title) ) || e2e_fault "an existing directory: the game did not quit"
[ "$status" = 0 ] || e2e_fault "an existing directory: status $status, not 0"
expect_game_dir "an existing directory" "$work/data/quendarium" 750
# Sample boards go only into a directory the game has just made.
compgen -G "$work/data/quendarium/*.brd" >/dev/null && e2e_fault "an existing directory got boards: $(ls "$work/data/quendarium")"

# ---- --dir: a directory of the player's choosing, relative to where the game starts ----
rm -rf "$work/home" "$work/data"
e2e_start -e "BIN=$bin" -c '"$BIN" --dir saves/mine' "$bin"
status=$( (quit_from_title) ) || e2e_fault "--dir: the game did not quit"
[ "$status" = 0 ] || e2e_fault "--dir: status $status, not 0"
saves="$E2E_DIR/saves/mine"
[ -f "$saves/vornix.cfg" ] || e2e_fault "--dir: no vornix.cfg in saves/mine: $(ls -AR "$E2E_DIR")"
[ "$(cd "$saves" && echo *.brd)" = "1twins.brd 2five.brd 3ring.brd 4frame.brd 5diamond.brd 6goblet.brd" ] ||
  e2e_fault "--dir: the new directory has not the sample boards: $(ls -A "$saves")"
[ "$(ls -A "$E2E_DIR")" = saves ] || e2e_fault "--dir: other files where the game started: $(ls -A "$E2E_DIR")"
for dir in "$E2E_DIR/saves" "$saves"; do
  [ "$(mode_of "$dir")" = 700 ] || e2e_fault "--dir: $dir has mode $(mode_of "$dir"), not 700"
done
# (The sound libraries may make their own folders in the home directory; the game makes none.)
[ -e "$work/data/quendarium" ] || [ -e "$work/home/.local" ] && e2e_fault "--dir: the per-user directory was made too"

# ---- directories that cannot be made or entered: one line naming it, status 2, at once ----
printf 'x' >"$work/afile"
mkdir -p "$work/locked" && chmod 000 "$work/locked"
refusal_cases=("$work/afile" "$work/afile/quendarium" "/proc/no-such-place/quendarium")
# Root may enter any directory: a locked one refuses only other users.
[ "$(id -u)" = 0 ] || refusal_cases+=("$work/locked/quendarium")
for dir in "${refusal_cases[@]}"; do
  e2e_start -2 -e "BIN=$bin" -e "GAMEDIR=$dir" -c '"$BIN" --dir "$GAMEDIR"' "$bin"
  status=$(e2e_wait_exit 5)
  err="$E2E_ROOT/stderr"
  [ "$status" = 2 ] || e2e_fault "--dir $dir: status $status, not 2"
  [ "$(e2e_elapsed_ms)" -lt 1000 ] || e2e_fault "--dir $dir: took $(e2e_elapsed_ms) ms"
  [ "$(wc -l <"$err")" = 1 ] || e2e_fault "--dir $dir: stderr is not one line: $(cat -v "$err")"
  grep -qF "\"$dir\": " "$err" || e2e_fault "--dir $dir: the message does not name it: $(cat "$err")"
  grep -q "$esc" "$E2E_ROOT/output" && e2e_fault "--dir $dir: an escape byte was sent"
  e2e_expect_restored
  echo "--dir $dir: $(cat "$err")"
done
chmod 700 "$work/locked"
# The same with no home at all to find the default in.
e2e_start -2 -e "BIN=$bin" -c 'env -u XDG_DATA_HOME HOME=/proc/no-such-home "$BIN"' "$bin"
status=$(e2e_wait_exit 5)
[ "$status" = 2 ] || e2e_fault "an uncreatable default: status $status, not 2"
grep -qF '"/proc/no-such-home/.local/share/quendarium": ' "$E2E_ROOT/stderr" ||
  e2e_fault "an uncreatable default: $(cat "$E2E_ROOT/stderr")"

# ---- the rules: the game directory's own copy first, then the one beside the program ----
mkdir -p "$work/rules-own" "$work/rules-none"
printf 'MY OWN RULES\r\nsecond line\r\n' >"$work/rules-own/rules.txt"
for dir in rules-own rules-none; do
  e2e_start -e "BIN=$bin" -e "GAMEDIR=$work/$dir" -c '"$BIN" --dir "$GAMEDIR"' "$bin"
  e2e_wait_for "Press ENTER to continue . . ."
  e2e_keys Enter
  e2e_wait_for "Please enter a choice: "
  e2e_type 6
  if [ "$dir" = rules-own ]; then
    e2e_wait_for "MY OWN RULES"
  else
    e2e_wait_for "THE PUZZLE"
  fi
  e2e_keys C-c
  e2e_wait_exit >/dev/null
done

# ---- a board file named on the command line: played at once after the title ----
# Its path is taken from where the game starts, not from the game directory; the record goes into
# that file, and the menu follows the board.
mkdir -p "$work/start/boards" "$work/games"
printf 'Cross\r\n11AGM 100\r\n\r\n' >"$work/start/boards/Cross.brd"
ann='Cross\r\n11AGM 3    Ann'
for _ in $(seq 1 17); do ann="$ann "; done
e2e_start -d "$work/start" -e "BIN=$bin" -e "GAMEDIR=$work/games" \
  -c '"$BIN" --mute --dir "$GAMEDIR" boards/Cross.brd' "$bin"
(
  e2e_wait_for "Press ENTER to continue . . ."
  e2e_keys Enter
  e2e_expect_screen boards-loaded
  e2e_type agm
  e2e_expect_screen boards-record
  e2e_type Ann
  e2e_keys Enter
  e2e_wait_for "Press ENTER to continue . . ."
  e2e_keys Enter
  e2e_expect_screen menu
  e2e_expect_file boards/Cross.brd "$ann" 0
  [ "$(ls -A "$work/games")" = vornix.cfg ] || e2e_fail "files in the game directory: $(ls -A "$work/games")"
  e2e_quit
) || e2e_fault "a board file from the command line"
# A damaged board is refused as one typed at the prompt is; n leads to the menu.
printf 'Cross\r\n31AGM 100\r\n\r\n' >"$work/start/boards/Bad.brd"
e2e_start -d "$work/start" -e "BIN=$bin" -e "GAMEDIR=$work/games" \
  -c '"$BIN" --mute --dir "$GAMEDIR" boards/Bad.brd' "$bin"
(
  e2e_wait_for "Press ENTER to continue . . ."
  e2e_keys Enter
  e2e_wait_row 23 "Bad.brd cannot be played: the version digit is not 1 or 2."
  e2e_wait_row 22 "Try another board? (y/n)"
  e2e_type n
  e2e_wait_for "Press ENTER to continue . . ."
  e2e_keys Enter
  e2e_expect_screen menu
  e2e_quit
) || e2e_fault "a damaged board file from the command line"
[ "$(od -An -c "$work/start/boards/Bad.brd" | tr -d ' \n')" = 'Cross\r\n31AGM100\r\n\r\n' ] ||
  e2e_fault "the damaged board was changed"

# ---- the ways back: Escape (and q) leave the instructions, Escape the two name prompts ----
e2e_start "$bin"
(
  e2e_goto menu
  e2e_type 6
  e2e_expect_screen rules-first-page
  e2e_escape
  e2e_expect_screen menu
  e2e_type 6
  e2e_expect_screen rules-first-page
  e2e_keys Enter
  e2e_wait_row 3 "THE COLOUR CYCLE"
  e2e_type q
  e2e_expect_screen menu
  e2e_type 3
  e2e_wait_for "Please Enter the filename of your board: "
  e2e_type Lant
  e2e_wait_for "Lant"
  e2e_escape
  e2e_expect_screen menu
  e2e_type 5
  e2e_wait_for "Please Enter the filename of the board you wish to load: "
  e2e_escape
  e2e_expect_screen menu
  # Elsewhere Escape is still no key: at the menu it changes nothing.
  e2e_escape
  e2e_expect_screen menu
  [ -z "$(ls "$E2E_DIR" | grep -v -x vornix.cfg)" ] || e2e_fail "files left: $(ls "$E2E_DIR")"
  e2e_quit
) || e2e_fault "the ways back"

echo "command line: $E2E_FAULTS failure(s)"
[ "$E2E_FAULTS" -eq 0 ]
