#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# orvik-gen against pwgen, in the same run: 100,000 passwords of 16 symbols each, written to
# /dev/null; wall time, median of interleaved runs. A program that only maps a ChaCha20
# keystream onto symbols is timed beside them as the floor.
#   bash bench/cli.sh [BUILD_DIR] [RUNS]
set -euo pipefail
build="${1:-build}"
runs="${2:-15}"
count=100000

if ! command -v pwgen >/dev/null; then  # the benchmark's own need, not the program's
    sudo=""; [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo apt-get install -y pwgen >/dev/null 2>&1 ||
        { $sudo apt-get update >/dev/null && $sudo apt-get install -y pwgen >/dev/null; }
fi

gen="$build/window/orvik-gen"
settings=$(mktemp)  # an empty settings file: the options alone decide
trap 'rm -f "$settings"' EXIT
declare -A command=(
    [pwgen]="pwgen -s -y 16 $count"
    [floor]="$build/bench/keystream_floor $count"
    [charset]="$gen --settings $settings -n $count -l 16 -m charset -d -s -u"
    [neighbourhood]="$gen --settings $settings -n $count -l 16 -m neighbourhood -g 3 -r 1 -u"
)
order=(pwgen floor charset neighbourhood)

measure() {  # microseconds of one run
    local start=$EPOCHREALTIME
    ${command[$1]} >/dev/null
    local end=$EPOCHREALTIME
    echo $(( (${end/./} - ${start/./}) ))
}
median() { sort -n | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

declare -A samples
for name in "${order[@]}"; do ${command[$name]} >/dev/null; done  # warm the file cache
for ((i = 0; i < runs; i++)); do  # interleaved, so that all see the same machine
    for name in "${order[@]}"; do samples[$name]+="$(measure "$name") "; done
done

declare -A ms
for name in "${order[@]}"; do
    ms[$name]=$(printf '%s\n' ${samples[$name]} | median)
done
echo "$count passwords of 16 symbols, median of $runs runs"
for name in "${order[@]}"; do
    awk -v n="$name" -v t="${ms[$name]}" -v p="${ms[pwgen]}" -v f="${ms[floor]}" \
        'BEGIN { printf "  %-14s %8.1f ms   pwgen / this %6.1fx   this / floor %5.2fx\n",
                 n, t / 1000, p / t, t / f }'
done
echo "  targets: charset within 1.5x the floor, neighbourhood within 3x"
