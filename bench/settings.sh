#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# orvik-gen reading a settings file at the size limit (1 MiB of blank lines after its keys, the
# costliest text for a line reader) against one of nine lines, in the same run: wall time and
# peak memory, medians of interleaved runs; and one a byte over the limit, refused unread.
#   bash bench/settings.sh [BUILD_DIR] [RUNS]
set -euo pipefail
build="${1:-build}"
runs="${2:-15}"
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

measure() {  # "<microseconds> <peak kB>" of one run
    local start=$EPOCHREALTIME
    /usr/bin/time -f '%M' -o "$work/rss" "$gen" --settings "$1" -n 1 >/dev/null 2>&1 || true
    local end=$EPOCHREALTIME
    echo "$(( ${end/./} - ${start/./} )) $(tail -n 1 "$work/rss")"
}
median() { sort -n | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

if ! [ -x /usr/bin/time ]; then  # the benchmark's own need, not the program's
    sudo=""; [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo apt-get install -y time >/dev/null 2>&1 ||
        { $sudo apt-get update >/dev/null && $sudo apt-get install -y time >/dev/null; }
fi

declare -A times memory
names=(small limit over)
for name in "${names[@]}"; do measure "$work/$name.ini" >/dev/null; done  # warm the cache
for ((i = 0; i < runs; i++)); do
    for name in "${names[@]}"; do
        read -r us kb <<<"$(measure "$work/$name.ini")"
        times[$name]+="$us "
        memory[$name]+="$kb "
    done
done
echo "orvik-gen -n 1 with a settings file, median of $runs runs"
for name in "${names[@]}"; do
    t=$(printf '%s\n' ${times[$name]} | median)
    m=$(printf '%s\n' ${memory[$name]} | median)
    printf '  %-6s %9d bytes %8.1f ms %8d kB peak\n' "$name" "$(stat -c %s "$work/$name.ini")" \
        "$(awk -v t="$t" 'BEGIN { print t / 1000 }')" "$m"
done
"$gen" --settings "$work/over.ini" -n 1 >/dev/null 2>"$work/err" && exit 1
echo "  over the limit: $(cat "$work/err")"
