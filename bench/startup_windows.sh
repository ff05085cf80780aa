#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows build's start-up under Wine: orvik.exe's probe from the spawn to its first frame
# beside a plain window of the same static Qt build with as many controls (bench/startup), both
# on Qt's Windows platform on an Xvfb server of its own, as Wine shows a window; and beside
# them a program that ends at once, which is what Wine's own start costs. Wall time and peak
# memory of interleaved runs without a shell, timed by the Linux build's process timer. Wine
# gets a prefix of the benchmark's own and one persistent server, started before the runs.
#
# Instructions are tried first: valgrind follows Wine's processes, but the window under it does
# not reach its first frame (the try below shows how it ends), so the target is held in wall
# time.
#   bash bench/startup_windows.sh [BUILD_DIR] [WINDOWS_BUILD_DIR] [RUNS]
set -euo pipefail
here="$(dirname "${BASH_SOURCE[0]}")"
source "$here/tools.sh"
build="${1:-build}"
windows="$(realpath "${2:-build-windows}")"
runs="${3:-30}"
timer="$(timer_in "$build")"
probes="$windows/bench/startup"
for probe in empty_probe minimal_startup_probe orvik_startup_probe; do
    [ -f "$probes/$probe.exe" ] || { echo "$probes/$probe.exe is missing: make test-windows makes it"; exit 0; }
done
has wine "the Windows start-up" || exit 0
has Xvfb "the Windows start-up" || exit 0

work=$(mktemp -d)
xvfb=""
export WINEPREFIX="$work/wine" WINEDEBUG=-all WINEDLLOVERRIDES='mscoree,mshtml=' LC_ALL=C.UTF-8
trap 'wineserver -k 2>/dev/null || true; [ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null || true; rm -rf "$work"' EXIT
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
[ -s "$work/display" ] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -n 1 "$work/display")"
wine wineboot -i >/dev/null 2>&1 || true
wineserver -w
wineserver -p
wine cmd /c exit >/dev/null 2>&1

if has valgrind "the try at counting Wine's instructions"; then
    # The plain window under callgrind, every process of Wine's followed.
    echo "Counting the plain window's instructions: valgrind --tool=callgrind --trace-children=yes wine minimal_startup_probe.exe"
    status=0
    timeout 120 valgrind --tool=callgrind --trace-children=yes --callgrind-out-file="$work/count.%p" \
        wine "$probes/minimal_startup_probe.exe" >"$work/valgrind.txt" 2>&1 || status=$?
    echo "  ended with status $status (0 is its first frame); instructions counted, a process each:"
    grep -h '^summary:' "$work"/count.* 2>/dev/null | sed 's/^/    /' || true
    echo "  so the counts stand for no first frame, and the target is held in wall time"
fi

"$timer" --runs "$runs" --title "Windows build under Wine: start-up to the first frame (Windows platform, Xvfb)" \
    --time orvik/plain=1.05 --memory orvik/plain=1.02 \
    @wine-start wine "$probes/empty_probe.exe" \
    @plain wine "$probes/minimal_startup_probe.exe" \
    @orvik wine "$probes/orvik_startup_probe.exe"
