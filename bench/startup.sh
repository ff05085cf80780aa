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
plain="$build/bench/minimal_startup_probe"
orvik="$build/bench/orvik_startup_probe"

compare() {  # one platform, both programs
    "$timer" --runs "$runs" --title "start-up to the first frame ($QT_QPA_PLATFORM platform)" \
        --time orvik/plain=1.05 --memory orvik/plain=1.02 \
        @plain "$plain" @orvik "$orvik"
    if has valgrind "the instruction counts"; then
        "$timer" --instructions --runs "$counted_runs" --warmup 0 \
            --title "instructions to the first frame ($QT_QPA_PLATFORM platform)" \
            --time orvik/plain=1.05 @plain "$plain" @orvik "$orvik"
    fi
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
