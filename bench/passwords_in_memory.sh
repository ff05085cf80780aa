#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# How many of the passwords the window made are still in its memory once the journal is
# cleared. bench/memory/passwords_probe drives the program: 50 passwords of 16 symbols into the
# journal, the journal's file written, "Очистить" answered "Да", the field empty; then it stops,
# and scan_memory reads its memory and says how many of the 50 it finds, in which mappings and
# encodings. Then once more with the clipboard export too, whose text the clipboard keeps by
# design until something else is copied.
#   bash bench/passwords_in_memory.sh [BUILD_DIR]      (Linux; reads /proc/PID/mem)
set -euo pipefail
build="$(realpath "${1:-build}")"
work="$(mktemp -d)"
pid=""
trap '[ -z "$pid" ] || kill -9 "$pid" 2>/dev/null || true; rm -rf "$work"' EXIT

measure() {
  rm -rf "$work/program" "$work/home" "$work/ready"
  mkdir -p "$work/program"
  mkdir -m 700 "$work/home"
  mkfifo "$work/ready"
  cp "$build/bench/passwords_probe" "$work/program/"
  # Long passwords, which no other bytes of the process match by chance.
  printf '[ORVIK]\r\nRADIUS=1\r\nGROUP=3\r\nORVIK=1\r\n[GENERAL]\r\nPWDLEN=16\r\n' \
    >"$work/program/orvik.ini"
  env -i HOME="$work/home" XDG_RUNTIME_DIR="$work/home" LC_ALL=C.UTF-8 QT_QPA_PLATFORM=offscreen \
    "$work/program/passwords_probe" 50 "$@" >"$work/ready" 2>"$work/errors" &
  pid=$!
  read -r _ <"$work/ready"
  until [ "$(cut -d' ' -f3 "/proc/$pid/stat")" = T ]; do sleep 0.01; done
  "$build/bench/scan_memory" "$pid" "$work/program/passwords.txt"
  kill -9 "$pid"
  wait "$pid" 2>/dev/null || true
  pid=""
}

echo "The journal written to its file, then cleared:"
measure
echo "The journal written to its file and put on the clipboard, then cleared:"
measure --clipboard
