#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Start-up of the program against a plain Qt Widgets window with as many controls, in the
# same run: wall time from the spawn to the first frame and peak resident memory, interleaved
# runs without a shell; then the instructions each executes to its first frame, counted by
# callgrind, which the machine's load does not change. On Qt's offscreen platform and on an
# Xvfb server of its own (a free display, found by Xvfb itself).
#   bash bench/startup.sh [BUILD_DIR] [RUNS] [CALLGRIND_RUNS]
set -euo pipefail
here="$(dirname "${BASH_SOURCE[0]}")"
source "$here/tools.sh"
build="${1:-build}"
runs="${2:-30}"
counted_runs="${3:-3}"
timer="$(timer_in "$build")"
work=$(mktemp -d)
xvfb=""
trap '[ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null || true; rm -rf "$work"' EXIT
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
plain="$build/bench/startup/minimal_startup_probe"
orvik="$build/bench/startup/orvik_startup_probe"

compare() {  # one platform, both programs
    if has valgrind "the instruction counts"; then
        "$timer" --instructions --runs "$counted_runs" --warmup 0 \
            --title "instructions to the first frame ($QT_QPA_PLATFORM platform)" \
            --time orvik/plain=1.05 @plain "$plain" @orvik "$orvik"
    fi
    "$timer" --runs "$runs" --title "start-up to the first frame ($QT_QPA_PLATFORM platform)" \
        --time orvik/plain=1.05 --memory orvik/plain=1.02 \
        @plain "$plain" @orvik "$orvik"
    memory_map
}

# What the program's memory at its first frame holds beyond the plain window's: the resident
# kilobytes of each mapping (a library, the program's own file, the heap), the largest
# differences first, as the mean of a few starts of each, since which pages of a file are
# mapped varies from start to start; then how much of each program's memory is pages of files
# (code, read-only data and fonts, which the system's page cache holds for every program that
# maps them, mapped 64 kB at a time around each page read) and how much its own (anonymous:
# the heap, the stack and pages of data it wrote).
memory_map() {
    local starts=5 i
    for i in $(seq "$starts"); do
        PROBE_MEMORY_MAP="$work/plain.$i.smaps" "$plain" 2>/dev/null
        PROBE_MEMORY_MAP="$work/orvik.$i.smaps" "$orvik" 2>/dev/null
    done
    echo "  resident memory at the first frame, orvik less plain, by mapping (kB, mean of $starts starts: difference, orvik, plain)"
    awk -v starts="$starts" '
        FNR == 1 { who = FILENAME ~ /orvik\.[0-9]+\.smaps$/ ? "o" : "p" }
        /^[0-9a-f]+-[0-9a-f]+ / { name = NF >= 6 ? $6 : "[anonymous]"; sub(".*/", "", name); next }
        /^Rss:/ { kb[who, name] += $2 / starts; names[name] = 1; rss[who] += $2 / starts }
        /^Anonymous:/ { own[who] += $2 / starts }
        END {
            for (n in names) { d = kb["o", n] - kb["p", n]; printf "%d %d %d %s\n", d, kb["o", n], kb["p", n], n }
            printf "~ %d %d %d %d\n", rss["o"] - own["o"], rss["p"] - own["p"], own["o"], own["p"]
        }' "$work"/orvik.*.smaps "$work"/plain.*.smaps |
        sort -k1,1nr | awk '
            $1 == "~" { files = $0; next }
            { total += $1 }
            ++shown <= 12 { printf "    %6d %7d %7d  %s\n", $1, $2, $3, $4 }
            END {
                split(files, f, " ")
                printf "    %6d                  in all\n", total
                printf "    %6d %7d %7d  of it pages of files\n", f[2] - f[3], f[2], f[3]
                printf "    %6d %7d %7d  of it anonymous\n", f[4] - f[5], f[4], f[5]
            }'
}

QT_QPA_PLATFORM=offscreen compare
if has Xvfb "the X11 comparison"; then
    # Xvfb picks a free display and writes its number once it accepts clients.
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
    xvfb=$!
    for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
    [ -s "$work/display" ] || { echo "Xvfb did not start" >&2; exit 1; }
    DISPLAY=":$(head -n 1 "$work/display")" QT_QPA_PLATFORM=xcb compare
fi
