#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Start-up of the program against a plain Qt Widgets window with as many controls, in the
# same run: wall time from exec to the first frame, and peak resident memory. Measured on
# Qt's offscreen platform and, where Xvfb is installed, on an X server of its own.
#   bash bench/startup.sh [BUILD_DIR] [RUNS]
set -euo pipefail
build="${1:-build}"
runs="${2:-30}"
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"

measure() {  # prints "<milliseconds> <peak kB>" for one run
    local start end rss
    start=$(date +%s%N)
    rss=$("$1" 2>/dev/null | awk '/^peak_rss_kb/ {print $2}')
    end=$(date +%s%N)
    echo "$(( (end - start) / 1000 )) $rss"
}

median() { sort -n | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

compare() {  # one platform, both programs
    declare -A time_us rss_kb
    for program in minimal_startup_probe orvik_startup_probe; do
        "$build/bench/$program" >/dev/null 2>&1 || true  # warm the file cache
    done
    samples_min=(); samples_orvik=()
    for ((i = 0; i < runs; i++)); do  # interleaved, so both see the same machine
        samples_min+=("$(measure "$build/bench/minimal_startup_probe")")
        samples_orvik+=("$(measure "$build/bench/orvik_startup_probe")")
    done
    time_us[minimal]=$(printf '%s\n' "${samples_min[@]}" | cut -d' ' -f1 | median)
    rss_kb[minimal]=$(printf '%s\n' "${samples_min[@]}" | cut -d' ' -f2 | median)
    time_us[orvik]=$(printf '%s\n' "${samples_orvik[@]}" | cut -d' ' -f1 | median)
    rss_kb[orvik]=$(printf '%s\n' "${samples_orvik[@]}" | cut -d' ' -f2 | median)

    awk -v runs="$runs" -v platform="$QT_QPA_PLATFORM" \
        -v mt="${time_us[minimal]}" -v mm="${rss_kb[minimal]}" \
        -v ot="${time_us[orvik]}" -v om="${rss_kb[orvik]}" 'BEGIN {
        printf "start-up to first frame, median of %d runs (%s platform)\n", runs, platform
        printf "  %-18s %8.1f ms %8d kB peak\n", "plain Qt window", mt / 1000, mm
        printf "  %-18s %8.1f ms %8d kB peak\n", "orvik", ot / 1000, om
        printf "  %-18s %8.2fx    %8.2fx   (targets: 1.00x, 1.02x)\n", "ratio", ot / mt, om / mm
    }'
}

QT_QPA_PLATFORM=offscreen compare
if command -v Xvfb >/dev/null; then
    Xvfb :97 -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb=$!
    trap 'kill $xvfb 2>/dev/null || true' EXIT
    for _ in $(seq 50); do [ -e /tmp/.X11-unix/X97 ] && break; sleep 0.1; done
    DISPLAY=:97 QT_QPA_PLATFORM=xcb compare
else
    echo "(Xvfb is not installed: the X11 comparison is left out)"
fi
