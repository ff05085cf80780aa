#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows zip as a user meets it: unpacked into a fresh folder whose name has Cyrillic
# letters, it makes one folder orvik-VERSION there, which holds the two programs, the README
# (which the installer installs too) and the licence only, and orvik-gen.exe started from there
# reads the settings file beside it.
#   windows_zip.sh ZIP VERSION WINE_RUN WINE_PREFIX COPYING
set -euo pipefail
zip="$1" version="$2" wine_run="$3" prefix="$4" licence="$5"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
into="$work/Мои программы"
mkdir -p "$into"
(cd "$into" && cmake -E tar xf "$zip")

listed="$(cd "$into" && ls -A | tr '\n' ' ')"
if [ "$listed" != "orvik-$version " ]; then
  echo "the zip's top level holds: $listed, not the folder orvik-$version alone" >&2
  exit 1
fi
folder="$into/orvik-$version"
listed="$(cd "$folder" && ls -A | LC_ALL=C sort | tr '\n' ' ')"
if [ "$listed" != "COPYING.txt README.txt orvik-gen.exe orvik.exe " ]; then
  echo "orvik-$version holds: $listed" >&2
  exit 1
fi
# The whole licence, word for word, with Windows line ends.
if ! cmp -s <(sed 's/$/\r/' "$licence") "$folder/COPYING.txt"; then
  echo "COPYING.txt is not the text of $licence with CR LF line ends" >&2
  exit 1
fi
# UTF-8 behind a byte-order mark, which Notepad and viewers that assume the ANSI code page need.
if [ "$(head -c 3 "$folder/README.txt" | od -An -tx1 | tr -d ' ')" != efbbbf ]; then
  echo "README.txt does not begin with UTF-8's byte-order mark" >&2
  exit 1
fi
if ! iconv -f UTF-8 -t UTF-16 "$folder/README.txt" >/dev/null; then
  echo "README.txt is not UTF-8" >&2
  exit 1
fi
# The installer's silent switches and their exit codes, how to put orvik-gen on the PATH too, as
# it has no option for that, and where the source is.
for text in 'COPYING\.txt' "orvik-$version" 'passwords\.txt - .* в кодировке' 'Windows-1251' '%TEMP%' \
  "orvik-$version-win64-setup\.exe /S " '/DESKTOP' '/D=' 'uninstall\.exe" /S _?=' 'с кодом 3' \
  'переменную Path' 'Исходный текст этой версии'; do
  if ! grep -q "$text" "$folder/README.txt"; then
    echo "README.txt does not say: $text" >&2
    exit 1
  fi
done
# The MIT notice of the catalogue of sites' rules that orvik-gen.exe carries, whole.
for text in 'apple/password-manager-resources' '^Copyright .* Apple Inc\.' 'Permission is hereby granted' \
  'THE SOFTWARE IS PROVIDED "AS IS"'; do
  if ! grep -q "$text" "$folder/README.txt"; then
    echo "README.txt lacks the catalogue's notice: $text" >&2
    exit 1
  fi
done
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
# The catalogue is in the program, and a list beside it comes first: its Cyrillic name, mapped
# by IdnToAscii, meets the ASCII one asked for.
printf '{"пример.рф": {"password-rules": "minlength: 7; maxlength: 7; allowed: digit"}}' \
  >"$folder/sites.json"
out="$("$wine_run" "$prefix" "$folder/orvik-gen.exe" --site xn--e1afmkfd.xn--p1ai -n 3 | tr -d '\r')"
if [ "$(printf '%s\n' "$out" | grep -cE '^[0-9]{7}$' || true)" -ne 3 ]; then
  printf 'orvik-gen.exe --site did not take the list beside it:\n%s\n' "$out" >&2
  exit 1
fi
out="$("$wine_run" "$prefix" "$folder/orvik-gen.exe" --site bankofamerica.com -n 3 | tr -d '\r')"
if [ "$(printf '%s\n' "$out" | grep -cE '^.{20}$' || true)" -ne 3 ]; then
  printf 'orvik-gen.exe --site found no catalogue:\n%s\n' "$out" >&2
  exit 1
fi
echo "20 passwords from the settings in $folder"
