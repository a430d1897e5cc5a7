#!/usr/bin/env bash
# The manual page renders with no warning from either formatter, tells the project version and
# has every section a reader of a section-6 page looks for.
#   test_manpage.sh MANPAGE VERSION
set -uo pipefail
page=$1 version=$2
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# groff -ww turns on every warning; -z formats without output. Anything on stderr is a warning.
if ! out=$(groff -man -ww -z "$page" 2>&1) || [ -n "$out" ]; then
  fail "groff -man -ww -z warns:"; echo "$out"
fi
# mandoc's lint also reports style faults (a sentence that does not start a line, and such).
if ! out=$(mandoc -Tlint "$page" 2>&1) || [ -n "$out" ]; then
  fail "mandoc -Tlint warns:"; echo "$out"
fi

th=$(grep -m1 '^\.TH ' "$page")
case "$th" in
  *"\"quendarium $version\""*) ;;
  *) fail "the title line does not say quendarium $version: $th" ;;
esac

for section in NAME SYNOPSIS DESCRIPTION OPTIONS FILES ENVIRONMENT "EXIT STATUS" EXAMPLES; do
  grep -qx "\.SH \"\?$section\"\?" "$page" || fail "no $section section"
done

# Every option of the synopsis is explained under OPTIONS.
options=$(sed -n '/^\.SH OPTIONS/,/^\.SH /p' "$page")
for option in '\-\-dir' '\-\-mute' '\-\-no\-mouse' '\-\-help' '\-\-version' '\-\-code' \
  '\-\-daily' '\-\-day' '\-\-print\-code'; do
  grep -qF -- "$option" <<<"$options" || fail "OPTIONS does not explain ${option//\\/}"
done

[ "$failures" -eq 0 ] && echo "the manual page lints clean"
exit $((failures != 0))
