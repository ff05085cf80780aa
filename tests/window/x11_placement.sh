#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Where the window and its boxes stand on a real X server of the test's own (Xvfb), bare and
# under a window manager (openbox), as a user sees them: the box the start shows stands centred
# over the window once both have their final sizes, and a window widened at 150 per cent on a
# 1366-pixel screen moves left until its right edge is on the screen.
#   x11_placement.sh ORVIK
set -euo pipefail
orvik="$1"
work="$(mktemp -d)"
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "x11_placement: $*" >&2; exit 1; }

# A server on a display number of its own choosing.
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1366x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
pids+=($!)
exec 3>&-
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(cat "$work/display")"
[ "$DISPLAY" != ":" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"

# id x y width height of a window by its title, as the X server has it; nothing when there is
# no such window within a few seconds.
geometry() {
  local id
  id="$(timeout 10 xdotool search --sync --onlyvisible --name "^$1\$" | head -n 1)"
  [ -n "$id" ] || return 1
  xwininfo -id "$id" | awk -v id="$id" '
    /Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { y = $4 }
    /Width:/ { w = $2 } /Height:/ { h = $2 } END { print id, x, y, w, h }'
}

# Polls `check` for a few seconds: the window manager and the layout settle in their own time.
settles() {
  for _ in $(seq 100); do "$@" && return 0; sleep 0.1; done
  return 1
}

box_centred() {
  local window box
  window="$(geometry "Генератор Orvik-паролей")" && box="$(geometry "Правило")" || return 1
  read -r _ wx wy ww wh <<<"$window"
  read -r _ bx by bw bh <<<"$box"
  local dx=$(((2 * bx + bw) - (2 * wx + ww))) dy=$(((2 * by + bh) - (2 * wy + wh)))
  last="box ${bw}x$bh at $bx,$by, window ${ww}x$wh at $wx,$wy"
  [ "${dx#-}" -le 4 ] && [ "${dy#-}" -le 4 ]
}

manages_a_window() { xprop -root _NET_CLIENT_LIST 2>/dev/null | grep -q '0x'; }

inside_screen() {
  local window
  window="$(geometry "Генератор Orvik-паролей")" || return 1
  read -r _ wx _ ww _ <<<"$window"
  last="window $ww wide at $wx"
  [ "$ww" -gt 1000 ] && [ "$wx" -ge 0 ] && [ $((wx + ww)) -le 1366 ]
}

mkdir "$work/copy"
cp "$orvik" "$work/copy/orvik"
start() {
  env -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$@" "$work/copy/orvik" >"$work/orvik.log" 2>&1 &
  orvik_pid=$!
  pids+=("$orvik_pid")
}
stop() { kill "$orvik_pid" 2>/dev/null || true; wait "$orvik_pid" 2>/dev/null || true; }

for manager in none openbox; do
  if [ "$manager" = openbox ]; then
    openbox >"$work/openbox.log" 2>&1 &
    pids+=($!)
    settles xprop -root _NET_SUPPORTING_WM_CHECK >/dev/null || fail "openbox did not start"
    # It names itself on the root window early in its start-up, and a window mapped before it has
    # finished starting is never managed (8 starts in 10 here with the program started at once):
    # it is ready once it manages a window of the test's own, mapped afresh until it does.
    ready=false
    for _ in $(seq 10); do
      xev -geometry 10x10 >/dev/null 2>&1 &
      probe=$!
      settles manages_a_window && ready=true
      kill "$probe" 2>/dev/null || true
      wait "$probe" 2>/dev/null || true
      $ready && break
    done
    $ready || fail "openbox managed no window: $(cat "$work/openbox.log")"
  fi

  # A length the rule refuses, from the settings file: the box the start shows.
  printf '[GENERAL]\r\nPWDLEN=abc\r\n' >"$work/copy/orvik.ini"
  start
  last=""
  settles box_centred || { cat "$work/orvik.log" >&2; fail "$manager: the start-up box is not centred over the window: $last"; }
  stop
  rm -f "$work/copy/orvik.ini"

  # 150 per cent: the widened window is 1079 pixels, its collapsed one centred at 306.
  start QT_SCALE_FACTOR=1.5
  placed="$(geometry "Генератор Orvik-паролей")" || fail "$manager: no window"
  read -r window x _ <<<"$placed"
  [ "$x" -gt 250 ] || fail "$manager: the window opened at $x, not centred"
  # The handle, as twips of the window's layout: left 7290, top 2565, 120 by 1170.
  xdotool mousemove --window "$window" $((15 * (7290 + 60) / 150)) $((15 * (2565 + 585) / 150)) click 1
  last=""
  settles inside_screen || fail "$manager: the widened window leaves the screen: $last"
  stop
done
echo "x11_placement: the box stands centred and the widened window stays on the screen"
