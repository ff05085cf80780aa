#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# orvik-gen --guesses at the costliest settings found for its figures, against its target of
# 0.2 s a run, beside orvik-gen making one password of the same settings: wall time and peak
# memory, medians of interleaved runs without a shell.
#   bash bench/guesses.sh [BUILD_DIR] [RUNS]
set -euo pipefail
here="$(dirname "${BASH_SOURCE[0]}")"
source "$here/tools.sh"
build="${1:-build}"
runs="${2:-15}"
timer="$(timer_in "$build")"
gen="$build/window/orvik-gen"
target_ms=200

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
: >"$work/empty.ini"
# The largest groups still enumerated, with many of them; the largest settings; groups of one;
# a whole password from one tail; the character set; a site's rules.
settings=(
    "-m neighbourhood -l 999 -r 2 -g 5 -u"
    "-m neighbourhood -l 999 -r 2 -g 8 -U"
    "-m neighbourhood -l 999 -r 255 -g 10 -u"
    "-m neighbourhood -l 999 -r 255 -g 255 -u"
    "-m neighbourhood -l 999 -r 1 -g 1 -u"
    "-m neighbourhood -l 999 -r 0 -g 255 -U"
    "-m charset -l 999 -d -s -u"
    "--rules required:upper;required:digit;required:special -l 999 -d -s -u"
)
for s in "${settings[@]}"; do
    # shellcheck disable=SC2086 # each line is several words
    out=$("$timer" --runs "$runs" --title "orvik-gen $s" \
        @guesses "$gen" --settings "$work/empty.ini" $s --guesses \
        @password "$gen" --settings "$work/empty.ini" $s -n 1)
    echo "$out"
    median=$(awk '$1 == "guesses" { print $2, $3 }' <<<"$out")
    ms=$(awk '{ v = $1; if ($2 == "s") v *= 1000; else if ($2 == "us" || $2 == "µs") v /= 1000; print v }' <<<"$median")
    verdict=$(awk -v ms="$ms" -v t="$target_ms" 'BEGIN { print (ms <= t) ? "met" : "not met" }')
    echo "  --guesses: $median against at most $target_ms ms: $verdict"
done

# How close the bounds come, over a table of neighbourhood settings: each figure's lower bound and,
# where it is not exact, its upper one ("до"), against a bit below 256 bits and 0.5 % above.
echo
echo "bounds of the neighbourhood figures (H, Hmin, log2 G, log2 G10): widths against a bit below"
echo "256 bits, 0.5 % above"
met=0 missed=0
for r in 0 1 2 3 5 9 255; do
    for g in 1 3 5 8 12 16 20 30 50 100 255; do
        for l in 6 20 40 100 300 999; do
            [ "$g" -le "$l" ] || continue
            for u in -U -u; do
                line=$("$gen" --settings "$work/empty.ini" -m neighbourhood -l "$l" -r "$r" -g "$g" \
                    "$u" --guesses | head -n 4 | awk '
                    { low = $1 + 0; high = low
                      if (index($0, "до ") && match($0, /[0-9.]+$/)) high = substr($0, RSTART) + 0
                      tol = (high < 256) ? 1 : 0.005 * high
                      w = high - low; ok = ok && (w <= tol)
                      printf " %.2f+%.2f", low, w }
                    BEGIN { ok = 1 }
                    END { print (ok ? " met" : " not met") }')
                case "$line" in
                    *" not met") missed=$((missed + 1)) ;;
                    *) met=$((met + 1)) ;;
                esac
                echo "  -l $l -r $r -g $g $u:$line"
            done
        done
    done
done
echo "  $met settings met, $missed not met"
