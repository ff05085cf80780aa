#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# orvik-gen reading a settings file at the size limit (1 MiB of blank lines after its keys, the
# costliest text for a line reader) against one of nine lines, in the same run: wall time and
# peak memory, medians of interleaved runs without a shell; and one a byte over the limit,
# refused unread.
#   bash bench/settings.sh [BUILD_DIR] [RUNS]
set -euo pipefail
here="$(dirname "${BASH_SOURCE[0]}")"
source "$here/tools.sh"
build="${1:-build}"
runs="${2:-15}"
timer="$(timer_in "$build")"
gen="$build/window/orvik-gen"
limit=$((1 << 20))

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
keys=$'[ORVIK]\r\nRADIUS=1\r\nGROUP=3\r\nORVIK=1\r\n[GENERAL]\r\nPWDLEN=6\r\nUR=0\r\nDIG=1\r\nSSIM=1\r\n'
printf '%s' "$keys" >"$work/small.ini"
pad() {  # the keys, then blank lines up to $1 bytes
    { printf '%s' "$keys"; head -c $(($1 - ${#keys})) /dev/zero | tr '\0' '\n'; } >"$2"
}
pad "$limit" "$work/limit.ini"
pad $((limit + 1)) "$work/over.ini"
[ "$(stat -c %s "$work/limit.ini")" -eq "$limit" ]

# A file refused is a failed read: exit status 1.
"$timer" --runs "$runs" --title "orvik-gen -n 1 with a settings file of 9 lines, of 1 MiB, and 1 MiB + 1 byte" \
    @small "$gen" --settings "$work/small.ini" -n 1 \
    @limit "$gen" --settings "$work/limit.ini" -n 1 \
    @over:1 "$gen" --settings "$work/over.ini" -n 1
"$gen" --settings "$work/over.ini" -n 1 >/dev/null 2>"$work/err" && exit 1
echo "  over the limit: $(cat "$work/err")"
