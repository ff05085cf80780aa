#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The installer's and uninstaller's pages as a user sees them, on an X server with Wine's own
# window frames, at 96, 120 and 144 DPI, for a user whose interface language is LANGUAGE (ru or
# en): every text fits its control and runs into no other, is in that language (no Cyrillic
# letter in English) with its quotes (« » in Russian), no variable is left unfilled and no folder
# ends in "\"; the pages say what the install is (new, or the same version repaired) and which
# shortcuts were made; a folder that is none is refused in a box; a running program is named in a
# box, its install waits for it and goes on once it has ended, and its uninstall, cancelled,
# removes nothing. installer_probe (installer_probe_win32.cpp) walks the pages and measures each
# control with its own font.
#   windows_installer_pages.sh SETUP PROBE VERSION LANGUAGE [SHOTS]
# SHOTS, or ORVIK_INSTALLER_SHOTS, is a folder for a screenshot of every page and box
# (ImageMagick's import) and the texts the probe read of it: LANGUAGE-DPI-WALK-NAME.png and .txt.
set -euo pipefail
setup="$1" probe="$2" version="$3" language="$4" shots="${5:-${ORVIK_INSTALLER_SHOTS:-}}"
. "$(dirname "$0")/wine_prefix.sh"
export WINEDEBUG=-all WINEDLLOVERRIDES='mscoree,mshtml=;winemenubuilder.exe=d'
speak "$language"
export LC_ALL="$ORVIK_WINE_LOCALE"
# What the pages say, a few words of each, in the language spoken.
declare -A said
case "$language" in
  ru)
    said=(
      [new]='только для вас' [both]='меню «Пуск» и на рабочем столе'
      [repair]="Версия $version уже установлена" [start]='Её ярлык — в меню «Пуск».'
      [cli]='«Генератор Orvik-паролей» для командной строки'
      [window]='«Генератор Orvik-паролей» запущен. Закройте его окно'
      [stopped]='Удаление прервано' [kept]='Ваши настройки и список паролей останутся'
      [refused]='установить нельзя: после /D= нужен полный путь к папке'
    )
    # A long folder, as a user's may be, whose path the pages must wrap.
    long='Генератор Orvik-паролей, копия для проверки длинных путей'
    ;;
  en)
    said=(
      [new]='for you alone' [both]='in the Start menu and on the desktop'
      [repair]="Version $version is already installed" [start]='Its shortcut is in the Start menu.'
      [cli]='Orvik Password Generator for the command line'
      [window]='Orvik Password Generator is running. Close its window'
      [stopped]='Uninstallation Aborted' [kept]='Your settings and list of passwords stay'
      [refused]='/D= needs the full path of a folder'
    )
    long='Orvik Password Generator, a copy to see that long paths are wrapped'
    ;;
esac
if [ -n "$shots" ]; then
  command -v import >/dev/null || fail "screenshots need ImageMagick's import"
  mkdir -p "$shots"
fi

# An X server of the test's own, on the first free display.
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
stop_at_exit+=($!)
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
[ -s "$work/display" ] || fail "Xvfb did not start"
export DISPLAY=":$(head -1 "$work/display")"
make_prefix
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /t REG_SZ /d N /f >/dev/null 2>&1
windows() { winepath -w "$1" 2>/dev/null | tr -d '\r'; }
profile_unix() { winepath -u "$(wine cmd /c echo "$1" 2>/dev/null | tr -d '\r')" 2>/dev/null | tr -d '\r'; }
at="$(profile_unix '%LOCALAPPDATA%')/Programs/$long/orvik"
desktop="$(profile_unix '%USERPROFILE%')/Desktop"
shortcut="$(product_in "$language").lnk"

# orvik-gen, kept running: what it writes is read by nobody, so it waits to write it; once the
# reader that never reads is gone, it ends, unable to write.
start_program() {
  rm -f "$work/pipe"
  mkfifo "$work/pipe"
  sleep 600 <"$work/pipe" &
  reader=$!
  wine "$at/orvik-gen.exe" -n 100000000 >"$work/pipe" 2>/dev/null &
  running=$!
  sleep 1
}
# The window, open until it is stopped.
start_window() {
  reader=""
  wine "$at/orvik.exe" >/dev/null 2>&1 &
  running=$!
  sleep 4
}
stop_program() {
  [ -n "${running:-}" ] || return 0
  if [ -n "$reader" ]; then
    kill "$reader"
  else
    kill "$running"
  fi
  wait "$running" 2>/dev/null || true
  running=""
}

# walk DPI NAME COMMAND_LINE STEP...: the probe takes the steps; each page and box it reports is
# shot, and a box named running stops the program started for it before it is answered.
walk() {
  local dpi="$1" name="$2" line="$3" kind item
  shift 3
  local out="$work/$dpi/$name"
  mkdir -p "$out"
  : >"$out/said"
  wine "$probe" pages "$(windows "$out")" "$language" "$line" "$@" >"$out/said" 2>"$out/errors" &
  local walker=$!
  local seen=0
  while kill -0 "$walker" 2>/dev/null || [ "$(wc -l <"$out/said")" -gt "$seen" ]; do
    if [ "$(wc -l <"$out/said")" -le "$seen" ]; then
      sleep 0.1
      continue
    fi
    seen=$((seen + 1))
    read -r kind item < <(sed -n "${seen}p" "$out/said" | tr -d "\r")
    if [ -n "$shots" ]; then
      import -window root "$shots/$language-$dpi-$name-$item.png"
      cp "$out/$item.txt" "$shots/$language-$dpi-$name-$item.txt"
    fi
    [ "$item" != running ] || stop_program
    touch "$out/$item.done"
  done
  set +e
  wait "$walker"
  status=$?
  set -e
  cat "$out/errors" >&2
  if grep -h '^FAULT' "$out"/*.txt >"$out/faults" 2>/dev/null; then
    fail "at $dpi DPI, $name: $(cat "$out/faults")"
  fi
}
# shown DPI NAME PAGE TEXT: the page holds TEXT.
shown() {
  grep -qF -- "$4" "$work/$1/$2/$3.txt" ||
    fail "at $1 DPI the page $3 of $2 does not say '$4': $(cat "$work/$1/$2/$3.txt")"
}

setup_line="\"$(windows "$setup")\""
for dpi in 96 120 144; do
  step "$dpi DPI"
  wineserver -k 2>/dev/null || true
  wineserver -w
  wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1
  wineserver -w

  # A folder that is none is refused before any page, in the user's language too.
  walk "$dpi" refused "$setup_line /D=Programs\\orvik" box refused 1
  [ "$status" -eq 2 ] || fail "the install into a folder that is none ended with status $status"
  shown "$dpi" refused refused "${said[refused]}"

  walk "$dpi" install "$setup_line /DESKTOP /D=$(windows "$at")" page licence click 1 page components click 1 \
    page folder click 1 page finish uncheck click 1
  [ "$status" -eq 0 ] || fail "the install ended with status $status"
  shown "$dpi" install folder "${said[new]}"
  shown "$dpi" install finish "${said[both]}"
  shown "$dpi" install finish "$(windows "$at")"
  [ -f "$at/orvik.exe" ] || fail "nothing was installed"

  # The same version again, without the desktop shortcut, while orvik-gen runs: it waits.
  rm "$desktop/$shortcut"
  start_program
  walk "$dpi" repair "$setup_line" page licence click 1 page components click 1 page folder \
    click 1 box running 4 page finish uncheck click 1
  [ "$status" -eq 0 ] || fail "the repair ended with status $status"
  shown "$dpi" repair folder "${said[repair]}"
  shown "$dpi" repair running 'orvik-gen'
  shown "$dpi" repair running "${said[cli]}"
  shown "$dpi" repair finish "${said[start]}"

  # The uninstall, cancelled while the window is open, removes nothing and says so; run in
  # place, as the entry's QuietUninstallString runs it, so that its status is its own.
  before="$(cd "$at" && sha256sum ./*)"
  start_window
  walk "$dpi" kept "\"$(windows "$at")\\uninstall.exe\" _?=$(windows "$at")" page confirm click 1 box running 2 \
    stopped stopped click 2
  wineserver -w
  [ "$status" -eq 3 ] || fail "the uninstall, cancelled, ended with status $status"
  [ "$(cd "$at" && sha256sum ./*)" = "$before" ] || fail "the cancelled uninstall changed the folder"
  shown "$dpi" kept running "${said[window]}"
  shown "$dpi" kept stopped "${said[stopped]}"

  # As the list of installed programs starts it: it goes on in a copy of itself.
  walk "$dpi" uninstall "\"$(windows "$at")\\uninstall.exe\"" page confirm click 1 page done click 1
  wineserver -w
  shown "$dpi" uninstall confirm "${said[kept]}"
  shown "$dpi" uninstall confirm "$(windows "$at")"
  [ ! -e "$at" ] || fail "the uninstall left $(ls -A "$at")"
done
echo "every page fits at 96, 120 and 144 DPI, and says in $language what the install is"
