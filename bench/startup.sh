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

# Ir, the instructions of one run of $1 to its first frame.
instructions() {
    valgrind --tool=callgrind --callgrind-out-file="$work/callgrind.out" "$1" >/dev/null 2>&1
    awk '$1 == "summary:" || $1 == "totals:" { print $2; exit }' "$work/callgrind.out"
}

counted() {  # one platform, both programs, interleaved
    local plain_ir=() orvik_ir=()
    for ((i = 0; i < counted_runs; i++)); do
        plain_ir+=("$(instructions "$plain")")
        orvik_ir+=("$(instructions "$orvik")")
    done
    awk -v runs="$counted_runs" -v p="${plain_ir[*]}" -v o="${orvik_ir[*]}" '
        function median(v, n,   i, j, t) {
            for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (v[j] < v[i]) { t = v[i]; v[i] = v[j]; v[j] = t }
            return n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
        }
        function spread(v, n,   i, lo, hi) {
            lo = hi = v[1]; for (i = 2; i <= n; i++) { if (v[i] < lo) lo = v[i]; if (v[i] > hi) hi = v[i] }
            return sprintf("%.1f - %.1f M", lo / 1e6, hi / 1e6)
        }
        BEGIN {
            n = split(p, pv, " "); split(o, ov, " ")
            for (i = 1; i <= n; i++) r[i] = ov[i] / pv[i]
            printf "  instructions to the first frame (callgrind), %d runs of each\n", runs
            printf "  %-22s %8.1f M   spread %s\n", "plain", median(pv, n) / 1e6, spread(pv, n)
            printf "  %-22s %8.1f M   spread %s\n", "orvik", median(ov, n) / 1e6, spread(ov, n)
            m = median(r, n); lo = hi = r[1]
            for (i = 2; i <= n; i++) { if (r[i] < lo) lo = r[i]; if (r[i] > hi) hi = r[i] }
            printf "  %-30s %-6s %6.3fx %6.3f - %6.3fx   target <= 1.05x   %s\n",
                   "orvik / plain", "instr.", m, lo, hi, m <= 1.05 ? "met" : "not met"
        }'
}

compare() {  # one platform, both programs
    "$timer" --runs "$runs" --title "start-up to the first frame ($QT_QPA_PLATFORM platform)" \
        --time orvik/plain=1.05 --memory orvik/plain=1.02 \
        @plain "$plain" @orvik "$orvik"
    if has valgrind "the instruction counts"; then
        counted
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
