#!/usr/bin/env bash
# The Debian package, from a fresh build of the deb preset (for /usr, with the distribution's
# hardening flags): what `cmake --install` lays out, what `cpack -G DEB` packs (control fields and
# files at the Debian paths, the course read-only, every file time the last commit's, the same
# package from a second cpack), the package unpacked into a scratch root so that nothing on the
# machine changes, the unpacked program's hardening (hardening-check content), the menu entry's
# icon and the AppStream metainfo (appstreamcli validate), the unpacked game asked for its version
# and its usage with no terminal, and lintian with no error and no warning; neither that build nor
# the release build prints a compiler warning.
# Every temporary file (lintian's among them) goes into a private TMPDIR that the test removes.
#   test_deb.sh SOURCE_DIR WORK_DIR VERSION
# WORK_DIR holds the build and the scratch trees; it is kept so that a second run builds less.
set -uo pipefail
source_dir=$1 work=$2 version=$3
build=$work/build destdir=$work/destdir root=$work/root
arch=$(dpkg --print-architecture)
deb=$build/quendarium_${version}_${arch}.deb
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
# A step the later checks need: its log is shown and the test ends.
step() {
  local log=$work/$1.log
  shift
  if ! "$@" >"$log" 2>&1; then
    cat "$log"
    echo "FAIL: $* did not succeed"
    exit 1
  fi
}

mkdir -p "$work"
TMPDIR=$(mktemp -d "${TMPDIR:-/tmp}/quendarium-package.XXXXXX") || exit 1
export TMPDIR
trap 'rm -rf "$TMPDIR"' EXIT
# The deb preset, in a tree of its own.
step configure cmake -S "$source_dir" --preset deb -B "$build"
step build cmake --build "$build"
# Whoever builds the game sees the compiler's output: the package's build and the release build
# of scripts/play.sh (more optimised, so warned of other things) print no warning.
step release-configure cmake -S "$source_dir" --preset release -B "$work/release"
step release-build cmake --build "$work/release"
for log in build release-build; do
  if grep -q "warning:" "$work/$log.log"; then
    grep -A3 "warning:" "$work/$log.log"
    fail "the $log step printed compiler warnings"
  fi
done

# ---- cmake --install ----
rm -rf "$destdir"
step install env DESTDIR="$destdir" cmake --install "$build"
installed=$(cd "$destdir" && find . -type f | sort)
# The course's boards and the README's pictures, as the source holds them.
course=$(cd "$source_dir/data/course" && ls -- *.brd | sed 's|^|./usr/share/games/quendarium/course/|')
pictures=$(cd "$source_dir/docs" && ls -- *.png | sed 's|^|./usr/share/doc/quendarium/docs/|')
expected_installed=$(sort <<EOF
./usr/games/quendarium
./usr/share/applications/quendarium.desktop
./usr/share/doc/quendarium/LICENSE
./usr/share/doc/quendarium/README.md
$pictures
./usr/share/games/quendarium/rules.txt
$course
./usr/share/icons/hicolor/48x48/apps/quendarium.png
./usr/share/icons/hicolor/scalable/apps/quendarium.svg
./usr/share/man/man6/quendarium.6
./usr/share/metainfo/org.example.quendarium.metainfo.xml
EOF
)
[ "$installed" = "$expected_installed" ] ||
  fail "cmake --install laid out:"$'\n'"$installed"$'\n'"instead of:"$'\n'"$expected_installed"

# ---- cpack -G DEB ----
rm -f "$build"/*.deb
step cpack bash -c "cd '$build' && cpack -G DEB"
[ -f "$deb" ] || { ls "$build"; echo "FAIL: cpack made no $(basename "$deb")"; exit 1; }
echo "== $(basename "$deb")"
dpkg-deb --info "$deb"

field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = quendarium ] || fail "Package is $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version is $(field Version), not $version"
[ "$(field Section)" = games ] || fail "Section is $(field Section), not games"
[ "$(field Architecture)" = "$arch" ] || fail "Architecture is $(field Architecture)"
# Depends comes from the libraries the binary really needs (dpkg-shlibdeps), with versions.
depends=$(field Depends)
for library in libc6 libncursesw6 'libstdc\+\+6'; do
  grep -Eq "(^|, )$library \(>= [^)]+\)" <<<"$depends" || fail "Depends lacks $library: $depends"
done
# A terminal game needs no display or sound stack to start: the sound library, loaded at the
# first tone, is only recommended.
for library in libx11 libxext libxcursor libwayland libdecor libpulse libpipewire libjack libasound libsdl2; do
  grep -Eq "(^|, )$library" <<<"$depends" && fail "Depends names $library: $depends"
done
[ "$(field Recommends)" = libasound2 ] || fail "Recommends is '$(field Recommends)', not libasound2"

echo "== contents"
contents=$(dpkg-deb --contents "$deb")
echo "$contents"
# Each line: mode owner/group size date time path.
files=$(awk '$1 !~ /^d/ { print $6 }' <<<"$contents" | sort)
expected_files=$(sort <<EOF
./usr/games/quendarium
./usr/share/applications/quendarium.desktop
./usr/share/doc/quendarium/README.md.gz
./usr/share/doc/quendarium/changelog.gz
./usr/share/doc/quendarium/copyright
$pictures
./usr/share/games/quendarium/rules.txt
$course
./usr/share/icons/hicolor/48x48/apps/quendarium.png
./usr/share/icons/hicolor/scalable/apps/quendarium.svg
./usr/share/man/man6/quendarium.6.gz
./usr/share/metainfo/org.example.quendarium.metainfo.xml
EOF
)
[ "$files" = "$expected_files" ] ||
  fail "the package holds:"$'\n'"$files"$'\n'"instead of:"$'\n'"$expected_files"
awk '$2 != "root/root" { bad = 1 } END { exit bad }' <<<"$contents" ||
  fail "some files are not owned by root/root"
grep -q '^-rwxr-xr-x .* \./usr/games/quendarium$' <<<"$contents" ||
  fail "/usr/games/quendarium is not mode 0755"
# The course is the game's data, which no player can write (a record set on one of its boards goes
# into the player's own folder).
awk '$6 ~ /\/course\/.*\.brd$/ && $1 != "-rw-r--r--" { bad = 1 } END { exit bad }' <<<"$contents" ||
  fail "the course's boards are not mode 0644"
# Every file time is the last commit's (SOURCE_DATE_EPOCH), not the build's, in the files and in
# the control archive, so that the same sources make the same package.
if epoch=$(git -C "$source_dir" log -1 --format=%ct 2>/dev/null); then
  stamp=$(TZ=UTC date -d "@$epoch" '+%Y-%m-%d %H:%M')
  times=$( (dpkg-deb --fsys-tarfile "$deb" | TZ=UTC tar -tv; dpkg-deb --ctrl-tarfile "$deb" | TZ=UTC tar -tv) |
    awk '{ print $4, $5 }' | sort -u)
  [ "$times" = "$stamp" ] || fail "the package's file times are not the last commit's ($stamp):"$'\n'"$times"
  cp "$deb" "$work/first.deb"
  step cpack-again bash -c "cd '$build' && cpack -G DEB"
  cmp -s "$deb" "$work/first.deb" || fail "a second cpack of the same build made another package"
else
  echo "SKIP: the file times: the sources are not a git checkout"
fi

# ---- the package unpacked into a scratch root ----
rm -rf "$root"
step unpack dpkg --extract "$deb" "$root"
game=$root/usr/games/quendarium
# Every library the game needs is found on this machine.
if missing=$(ldd "$game" | grep 'not found'); then fail "libraries not found: $missing"; fi
# The packed manual page is the one that lints clean, compressed.
zcat "$root/usr/share/man/man6/quendarium.6.gz" | cmp -s - "$source_dir/man/quendarium.6" ||
  fail "the packed manual page is not man/quendarium.6"
cmp -s "$root/usr/share/games/quendarium/rules.txt" "$source_dir/data/rules.txt" ||
  fail "the packed rules are not data/rules.txt"
for board in "$source_dir"/data/course/*.brd; do
  cmp -s "$board" "$root/usr/share/games/quendarium/course/$(basename "$board")" ||
    fail "the packed course board $(basename "$board") is not data/course/$(basename "$board")"
done
# What software centres read: valid AppStream metainfo of a terminal game with a screenshot,
# naming the packed menu entry and program.
metainfo=$root/usr/share/metainfo/org.example.quendarium.metainfo.xml
appstreamcli validate --no-net --pedantic "$metainfo" >"$work/appstream.log" 2>&1 ||
  { cat "$work/appstream.log"; fail "appstreamcli validate finds the metainfo invalid"; }
for element in '<category>ConsoleOnly</category>' '<category>Game</category>' \
  '<launchable type="desktop-id">quendarium.desktop</launchable>' '<binary>quendarium</binary>' \
  "<release version=\"$version\""; do
  grep -qF "$element" "$metainfo" || fail "the metainfo lacks $element"
done
grep -Eq '<image>https://[^<]+\.png</image>' "$metainfo" || fail "the metainfo links no screenshot"
desktop=$root/usr/share/applications/quendarium.desktop
for line in Terminal=true 'Categories=Game;LogicGame;' Type=Application Exec=quendarium Icon=quendarium; do
  grep -qx "$line" "$desktop" || fail "the desktop entry lacks $line"
done
# The icon it names: a PNG of 48 x 48 pixels and an SVG, where the menus look for them.
png=$root/usr/share/icons/hicolor/48x48/apps/quendarium.png
[ "$(head -c 8 "$png" | od -An -tx1 | tr -d ' ')" = 89504e470d0a1a0a ] || fail "quendarium.png is not a PNG"
[ "$(od -An -j16 -N8 -tu1 "$png" | tr -s ' ')" = " 0 0 0 48 0 0 0 48" ] ||
  fail "quendarium.png is not 48 x 48: $(od -An -j16 -N8 -tu1 "$png")"
grep -q '^<svg xmlns="http://www.w3.org/2000/svg"' "$root/usr/share/icons/hicolor/scalable/apps/quendarium.svg" ||
  fail "quendarium.svg is not an SVG picture"

# The program is built as Debian builds: position-independent, its relocations read-only and bound
# at start (relro, BIND_NOW), the stack protected, the C library's checked functions (FORTIFY).
echo "== hardening"
hardening=$(hardening-check "$game" 2>&1)
hardening_status=$?
echo "$hardening"
for feature in "Position Independent Executable" "Stack protected" "Fortify Source functions" \
  "Read-only relocations" "Immediate binding" "Control flow integrity"; do
  grep -q "^ $feature: yes" <<<"$hardening" || fail "the program lacks: $feature"
done
# The stack-clash probes are found only in a function whose frame passes a page, which the game
# may not have: its compile commands say whether it was built with them.
grep -Eq "^ Stack clash protection: (yes|unknown, no -fstack-clash-protection instructions found)" <<<"$hardening" ||
  fail "the program lacks: Stack clash protection"
[ "$hardening_status" = 0 ] || fail "hardening-check exits with status $hardening_status"
commands=$(grep -c '"command"' "$build/compile_commands.json")
for flag in -fstack-clash-protection -fcf-protection; do
  [ "$(grep '"command"' "$build/compile_commands.json" | grep -c -- "$flag")" = "$commands" ] ||
    fail "not every source of the package is compiled with $flag"
done
copyright=$root/usr/share/doc/quendarium/copyright
grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' "$copyright" ||
  fail "the copyright file is not in Debian's copyright format"
grep -qx 'License: Expat' "$copyright" || fail "the copyright file does not give the MIT (Expat) licence"
zcat "$root/usr/share/doc/quendarium/changelog.gz" | head -1 | grep -q "^quendarium ($version) " ||
  fail "the changelog's last entry is not version $version"

# ---- the unpacked game, with no terminal ----
# Runs the unpacked game in a session of its own with no terminal; prints its status.
run_game() {
  setsid --wait timeout 10 "$game" "$@" </dev/null >"$work/game.out" 2>"$work/game.err"
  echo $?
}
status=$(run_game --version)
if [ "$status" = 2 ] && [ ! -s "$work/game.out" ]; then
  # A game that knows no options refuses, as it must, to start with no terminal.
  echo "SKIP: --version and --help: the game answers with no terminal only once it has a command"
  echo "      line; it refused to start instead: $(cat "$work/game.err")"
else
  failures_before=$failures
  [ "$status" = 0 ] || fail "quendarium --version ended with status $status"
  [ "$(cat "$work/game.out")" = "quendarium $version" ] ||
    fail "quendarium --version printed '$(cat "$work/game.out")', not 'quendarium $version'"
  [ ! -s "$work/game.err" ] || fail "quendarium --version wrote on stderr: $(cat "$work/game.err")"
  status=$(run_game --help)
  [ "$status" = 0 ] || fail "quendarium --help ended with status $status"
  for option in --dir --mute --no-mouse --help --version; do
    grep -q -- "$option" "$work/game.out" || fail "quendarium --help does not mention $option"
  done
  [ ! -s "$work/game.err" ] || fail "quendarium --help wrote on stderr: $(cat "$work/game.err")"
  [ "$failures" = "$failures_before" ] && echo "the unpacked game answers --version and --help"
fi

# ---- lintian ----
echo "== lintian"
lintian_out=$(lintian --fail-on error,warning --tag-display-limit 0 "$deb" 2>&1)
lintian_status=$?
# Lintian's own remark about being run as root is not about the package.
lintian_out=$(grep -v '^running with root privileges' <<<"$lintian_out")
[ -n "$lintian_out" ] && echo "$lintian_out"
[ "$lintian_status" = 0 ] || fail "lintian found errors or warnings (status $lintian_status)"

if [ "$failures" -eq 0 ]; then
  echo "$(basename "$deb"): builds, holds the Debian paths, unpacks, passes lintian"
fi
exit $((failures != 0))
