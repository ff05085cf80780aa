#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows zip as a user meets it: unpacked into a fresh folder whose name has Cyrillic
# letters, it holds the two programs, the README and the licence only, and orvik-gen.exe
# started from there reads the settings file beside it.
#   windows_zip.sh ZIP WINE_RUN WINE_PREFIX COPYING
set -euo pipefail
zip="$1" wine_run="$2" prefix="$3" licence="$4"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
folder="$work/Мои программы/Генератор"
mkdir -p "$folder"
(cd "$folder" && cmake -E tar xf "$zip")

listed="$(cd "$folder" && ls | LC_ALL=C sort | tr '\n' ' ')"
if [ "$listed" != "COPYING.txt README.txt orvik-gen.exe orvik.exe " ]; then
  echo "the zip holds: $listed" >&2
  exit 1
fi
# The whole licence, word for word, with Windows line ends.
if ! cmp -s <(sed 's/$/\r/' "$licence") "$folder/COPYING.txt"; then
  echo "COPYING.txt is not the text of $licence with CR LF line ends" >&2
  exit 1
fi
if ! grep -q 'COPYING\.txt' "$folder/README.txt"; then
  echo "README.txt does not point to COPYING.txt" >&2
  exit 1
fi
# Where the files live when the folder cannot be written: the user's own folders, as
# LocateFiles.OnWindowsTheUsersOwnFoldersAreAppDataAndLocalAppData finds them.
for place in '%APPDATA%\orvik\orvik.ini' '%LOCALAPPDATA%\orvik\passwords.txt'; do
  if ! grep -qF "$place" "$folder/README.txt"; then
    echo "README.txt does not say that a file may live in $place" >&2
    exit 1
  fi
done

# Radius 0 repeats each group's anchor: twelve symbols in three runs of four.
printf '[ORVIK]\r\nRADIUS=0\r\nGROUP=4\r\nORVIK=1\r\n[GENERAL]\r\nPWDLEN=12\r\n' > "$folder/orvik.ini"
out="$("$wine_run" "$prefix" "$folder/orvik-gen.exe" -n 20 | tr -d '\r')"
lines="$(printf '%s\n' "$out" | grep -cE '^(.)\1{3}(.)\2{3}(.)\3{3}$' || true)"
if [ "$lines" -ne 20 ]; then
  printf 'orvik-gen.exe did not follow the settings beside it:\n%s\n' "$out" >&2
  exit 1
fi
echo "20 passwords from the settings in $folder"
