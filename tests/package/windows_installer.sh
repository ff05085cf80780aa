#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The installer as a user and a package manager meet it, silent, in a fresh Wine prefix of its
# own, for a user whose interface language is LANGUAGE (ru or en): it installs the programs, the
# Start menu shortcut and the uninstall entry, named in that language, which says where the
# source is; the installed copy keeps its files in the user's folders; the same version again
# repairs it, a newer one replaces it in place, one given another folder (quoted, as a program
# passes it) moves it there, one given a folder that is none is refused; each install is in its
# user's language, English where it has none, and renames what the last one made, also when an
# older version made it; while a program of the folder runs, or a file of it is held, neither
# installer nor uninstaller changes anything, and both end with status 3; the uninstaller takes
# it all away again, with the folders the install made and no other. None of it touches the
# user's settings or journal.
#   windows_installer.sh SETUP VERSION LANGUAGE ENGLISH_PUBLISHER RUSSIAN_PUBLISHER WINE_RUN
#                        WINDOWS_RELEASE RELEASE_IN PROGRAMS INSTALLED_WINDOW PROBE SOURCE_URL
# RELEASE_IN and PROGRAMS are what the build made the installer of; the newer version is made of
# them too, by WINDOWS_RELEASE. INSTALLED_WINDOW is tests/package/installed_window.cpp, PROBE
# installer_probe_win32.cpp; SOURCE_URL is the build's ORVIK_SOURCE_URL, maybe empty.
set -euo pipefail
setup="$1" version="$2" language="$3" english_publisher="$4" russian_publisher="$5"
wine_run="$6" release="$7" release_in="$8" programs="$9" window_probe="${10}" probe="${11}"
source_url="${12}"
. "$(dirname "$0")/wine_prefix.sh"
speak "$language"
# The locale above is Wine's; the tools here read their own, whatever the builder's is.
export LC_ALL=C.UTF-8

# The newer version, made while the prefix is made: another version number and README.
newer_in="$work/newer-in"
mkdir "$newer_in"
for file in "$release_in"/*; do
  ln -s "$file" "$newer_in/$(basename "$file")"
done
rm "$newer_in/orvik.nsi" "$newer_in/README.txt"
IFS=. read -r major minor patch <<<"$version"
newer="$major.$minor.$((patch + 1))"
sed "s/^!define VERSION \"$version\"\$/!define VERSION \"$newer\"/" "$release_in/orvik.nsi" \
  >"$newer_in/orvik.nsi"
grep -q "^!define VERSION \"$newer\"\$" "$newer_in/orvik.nsi" ||
  fail "the installer's script names no version $version"
{
  cat "$release_in/README.txt"
  printf 'Version %s\r\n' "$newer"
} >"$newer_in/README.txt"
bash "$release" "$newer_in" "$work/newer" newer-setup.exe >"$work/newer.log" 2>&1 &
newer_build=$!

# A program run to its end, and every one it started: the uninstaller's copy in the temporary
# folder among them.
run() {
  "$wine_run" "$WINEPREFIX" "$@"
  local status=$?
  wineserver -w
  return $status
}
make_prefix
windows() { run cmd /c echo "$1" | tr -d '\r'; }
unix() { "$wine_run" "$WINEPREFIX" winepath.exe -u "$1" | tr -d '\r'; }
profile="$(windows '%USERPROFILE%')"
appdata="$(windows '%APPDATA%')"
localappdata="$(windows '%LOCALAPPDATA%')"
[ -n "$profile" ] && [ -n "$appdata" ] && [ -n "$localappdata" ] || fail "Wine named no user folders"
start_menu="$(unix "$appdata\\Microsoft\\Windows\\Start Menu\\Programs")"
desktop="$(unix "$profile\\Desktop")"
settings="$(unix "$appdata\\orvik\\orvik.ini")"
journal="$(unix "$localappdata\\orvik\\passwords.txt")"
shortcut="$(product_in "$language").lnk"

# The uninstall entry as it stands, NAME="VALUE" lines as reg writes them, or nothing when there
# is none, kept for value.
read_entry() {
  local file="$work/entry.reg"
  rm -f "$file"
  : >"$work/entry"
  "$wine_run" "$WINEPREFIX" reg export \
    'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\orvik' \
    "$("$wine_run" "$WINEPREFIX" winepath.exe -w "$file" | tr -d '\r')" /y >/dev/null 2>&1 || true
  [ ! -f "$file" ] || iconv -f UTF-16 -t UTF-8 "$file" | tr -d '\r' | grep '^"' >"$work/entry" || true
}
# value NAME: a value of the entry read last, unquoted, a number for a DWORD.
value() {
  local line
  line="$(grep -m1 "^\"$1\"=" "$work/entry" || true)"
  line="${line#*=}"
  case "$line" in
    dword:*) echo $((16#${line#dword:})) ;;
    *) line="${line#\"}" && printf '%s\n' "${line%\"}" | sed 's/\\\(.\)/\1/g' ;;
  esac
}
want() {
  [ "$2" = "$3" ] || fail "$1 is '$2', not '$3'"
}
# exactly LINE: the command line LINE run as it is, as Windows runs an entry's command.
exactly() {
  "$wine_run" "$WINEPREFIX" "$probe" run "$1"
  local status=$?
  wineserver -w
  return $status
}
# The folder, the shortcuts and the entry, to see that nothing changed.
state() {
  (cd "$(unix "$1")" && find . -type f -exec sha256sum {} + | LC_ALL=C sort)
  ls -A "$start_menu" "$desktop" 2>/dev/null
  read_entry
  cat "$work/entry"
}

# what_shortcut_names FILE TEXT: the shortcut holds TEXT (a path) as Windows' UTF-16 strings do.
shortcut_names() {
  python3 -c '
import sys
data = open(sys.argv[1], "rb").read()
wanted = sys.argv[2]
sys.exit(0 if any(wanted in data[start:].decode("utf-16-le", "replace") for start in (0, 1)) else 1)
' "$1" "$2"
}

# installed FOLDER PROGRAMS [LANGUAGE]: FOLDER (Windows) holds the programs as the installer's
# build left them in PROGRAMS, with the licence and README, and the shortcut and the entry name
# it, in LANGUAGE (the test's unless given) and no other.
installed() {
  local folder="$1" built="$2" in="${3:-$language}" at shortcut publisher
  shortcut="$(product_in "$in").lnk"
  publisher="$english_publisher"
  [ "$in" = en ] || publisher="$russian_publisher"
  at="$(unix "$folder")"
  [ -d "$at" ] || fail "nothing was installed in $folder"
  for file in orvik.exe orvik-gen.exe uninstall.exe; do
    cmp -s "$built/$file" "$at/$file" || fail "$folder\\$file is not the $file built"
  done
  cmp -s "$release_in/COPYING.txt" "$at/COPYING.txt" || fail "$folder\\COPYING.txt is not the licence"
  read_entry
  [ -f "$start_menu/$shortcut" ] || fail "no Start menu shortcut '$shortcut': $(ls "$start_menu")"
  shortcut_names "$start_menu/$shortcut" "$folder\\orvik.exe" ||
    fail "the Start menu shortcut does not lead to $folder\\orvik.exe"
  want "the Start menu's shortcuts" "$(shortcuts "$start_menu")" "$shortcut "
  want DisplayName "$(value DisplayName)" "$(product_in "$in")"
  want Publisher "$(value Publisher)" "$publisher"
  want OrvikShortcut "$(value OrvikShortcut)" "$shortcut"
  want InstallLocation "$(value InstallLocation)" "$folder"
  want DisplayIcon "$(value DisplayIcon)" "$folder\\orvik.exe,0"
  want UninstallString "$(value UninstallString)" "\"$folder\\uninstall.exe\""
  want QuietUninstallString "$(value QuietUninstallString)" \
    "\"$folder\\uninstall.exe\" /S _?=$folder"
  # Where the source is: the address the build was given, or the archive beside the release.
  local comments
  if [ -n "$source_url" ]; then
    want URLInfoAbout "$(value URLInfoAbout)" "$source_url"
    want HelpLink "$(value HelpLink)" "$source_url"
    comments="Исходный текст этой версии: $source_url."
    [ "$in" = ru ] || comments="The source of this version: $source_url."
  else
    want URLInfoAbout "$(value URLInfoAbout)" ""
    comments="Исходный текст этой версии — архив orvik-$version.tar.gz, опубликованный там же, \
где программа."
    [ "$in" = ru ] ||
      comments="The source of this version: orvik-$version.tar.gz, published beside this package."
  fi
  want Comments "$(value Comments)" "$comments"
  want NoModify "$(value NoModify)" 1
  want NoRepair "$(value NoRepair)" 1
  # In KiB, within a per cent of what is there.
  local bytes size
  bytes="$(cat "$at"/* | wc -c)"
  size="$(value EstimatedSize)"
  [ $((size * 1024 * 100)) -ge $((bytes * 99)) ] && [ $((size * 1024 * 100)) -le $((bytes * 101)) ] ||
    fail "EstimatedSize is $size KiB for $bytes bytes installed"
}

# shortcuts FOLDER: the shortcuts in FOLDER, each followed by a blank.
shortcuts() {
  (cd "$1" && find . -maxdepth 1 -name '*.lnk' -printf '%P\n' | LC_ALL=C sort | tr '\n' ' ')
}

# The user's own files, which nothing here may change.
mine() { cat "$settings" "$journal" | sha256sum; }

# passwords FOLDER: orvik-gen.exe in FOLDER (Unix) makes 20; their lengths, one a line, once each.
lengths() {
  "$wine_run" "$WINEPREFIX" "$1/orvik-gen.exe" -n 20 | tr -d '\r' | awk '{ print length($0) }' |
    sort -u | tr '\n' ' '
}

step "a silent install, into the default folder"
run "$setup" /S || fail "the silent install ended with status $?"
folder="$localappdata\\Programs\\orvik"
at="$(unix "$folder")"
installed "$folder" "$programs"
want DisplayVersion "$(value DisplayVersion)" "$version"
listed="$(cd "$at" && ls -A | LC_ALL=C sort | tr '\n' ' ')"
want "the folder's files" "$listed" 'COPYING.txt README.txt orvik-gen.exe orvik.exe uninstall.exe '
cmp -s "$release_in/README.txt" "$at/README.txt" || fail "README.txt is not the one built"
grep -q 'Permission is hereby granted' "$at/README.txt" || fail "README.txt lacks the catalogue's notice"
[ ! -e "$desktop/$shortcut" ] || fail "a silent install made a desktop shortcut unasked"
want "orvik.exe --version" "$("$wine_run" "$WINEPREFIX" "$at/orvik.exe" --version | tr -d '\r')" \
  "orvik $version"

step "the installed copy keeps its files in the user's folders"
# The folder can be written, and what lies in it is no settings of the user's: radius 0 and
# groups of 4 would make twelve symbols in runs of four.
printf '[ORVIK]\r\nRADIUS=0\r\nGROUP=4\r\nORVIK=1\r\n[GENERAL]\r\nPWDLEN=12\r\n' >"$at/orvik.ini"
beside="$(sha256sum <"$at/orvik.ini")"
want "the lengths orvik-gen.exe makes before any settings are saved" "$(lengths "$at")" '6 '
cp "$window_probe" "$at/installed_window.exe"
said="$(export WINEQT_QPA_PLATFORM=offscreen && run "$at/installed_window.exe" | tr -d '\r')" ||
  fail "the window ended with status $?: $said"
rm "$at/installed_window.exe"
echo "$said"
password="$(printf '%s\n' "$said" | sed -n 's/^password: //p')"
[ "${#password}" -eq 13 ] || fail "the window made no password of 13 symbols"
grep -q '^PWDLEN=13' "$settings" || fail "the window saved no length 13 into $appdata\\orvik\\orvik.ini"
grep -q '^ORVIK=0' "$settings" || fail "the window saved no character set into $appdata\\orvik\\orvik.ini"
want "the journal" "$(tr -d '\r' <"$journal")" "$password"
want "the settings beside the program" "$(sha256sum <"$at/orvik.ini")" "$beside"
listed="$(cd "$at" && ls -A | LC_ALL=C sort | tr '\n' ' ')"
want "the folder's files" "$listed" 'COPYING.txt README.txt orvik-gen.exe orvik.exe orvik.ini uninstall.exe '
want "the lengths orvik-gen.exe makes from the saved settings" "$(lengths "$at")" '13 '
before="$(mine)"

step "the same version again repairs the copy"
rm "$at/orvik-gen.exe" "$start_menu/$shortcut"
run "$setup" /S || fail "the repair ended with status $?"
installed "$folder" "$programs"
want DisplayVersion "$(value DisplayVersion)" "$version"
want "the user's files" "$(mine)" "$before"

step "while orvik-gen runs, or an older version holds a file, nothing changes"
kept="$(state "$folder")"
uninstall="$(value QuietUninstallString)"
# refused WHAT: neither the silent install nor the silent uninstall, as the entry gives it,
# changes anything, and both say why with status 3.
refused() {
  local status
  set +e
  "$wine_run" "$WINEPREFIX" "$setup" /S
  status=$?
  set -e
  want "the install's status while $1" "$status" 3
  want "what the install changed while $1" "$(state "$folder")" "$kept"
  set +e
  "$wine_run" "$WINEPREFIX" "$probe" run "$uninstall"
  status=$?
  set -e
  want "the uninstall's status while $1" "$status" 3
  want "what the uninstall changed while $1" "$(state "$folder")" "$kept"
}
# orvik-gen writes what nobody reads, so it waits to write it, and runs on, until the reader
# that never reads is gone. (The window needs a display: windows_installer_pages.sh runs it.)
mkfifo "$work/pipe"
sleep 600 <"$work/pipe" &
reader=$!
stop_at_exit+=("$reader")
wine "$at/orvik-gen.exe" -n 100000000 >"$work/pipe" 2>/dev/null &
generator=$!
sleep 2
refused "orvik-gen runs"
# As the list of installed programs starts it: the uninstaller goes on in a copy of itself,
# which changes nothing either.
"$wine_run" "$WINEPREFIX" "$at/uninstall.exe" /S
for _ in $(seq 100); do
  pgrep -f '~nsu' >/dev/null || break
  sleep 0.2
done
want "what the uninstall from the list changed while orvik-gen runs" "$(state "$folder")" "$kept"
kill "$reader"
wait "$generator" 2>/dev/null || true
# An older version, which says nothing while it runs, still holds its files.
"$wine_run" "$WINEPREFIX" "$probe" hold "$folder\\orvik-gen.exe" 60 >"$work/held" &
holder=$!
stop_at_exit+=("$holder")
for _ in $(seq 100); do
  grep -q holding "$work/held" && break
  sleep 0.1
done
refused "a file is held"
kill "$holder"
wait "$holder" 2>/dev/null || true
wineserver -w

step "given a folder that is none, it refuses it"
set +e
run "$setup" /S '/D=Мои программы\Orvik'
status=$?
set -e
want "the status of an install into a folder that is none" "$status" 2
want "what it changed" "$(state "$folder")" "$kept"

step "a newer version replaces it in place"
wait "$newer_build" || {
  cat "$work/newer.log" >&2
  fail "the newer version's installer could not be made"
}
run "$work/newer/newer-setup.exe" /S || fail "the newer version's install ended with status $?"
installed "$folder" "$work/newer/programs"
want DisplayVersion "$(value DisplayVersion)" "$newer"
cmp -s "$newer_in/README.txt" "$at/README.txt" || fail "README.txt is not the newer version's"
want "the user's files" "$(mine)" "$before"

step "each install is in its user's language, English where it has none, and renames the last one's"
# The desktop shortcut, made at the first, is kept under each new name. British English is
# English, as Wine's language of the C locale (American) is; Ukrainian, like German, has no texts.
# (Wine takes no Russian of another country than Russia for the user's language.)
first=/DESKTOP
while read -r locale in; do
  use_locale "$locale"
  run "$work/newer/newer-setup.exe" /S $first || fail "the install in $locale ended with status $?"
  first=""
  installed "$folder" "$work/newer/programs" "$in"
  want "the desktop's shortcuts in $locale" "$(shortcuts "$desktop")" "$(product_in "$in").lnk "
done <<'LOCALES'
de_DE.UTF-8 en
ru_RU.UTF-8 ru
en_GB.UTF-8 en
uk_UA.UTF-8 en
C.UTF-8 en
ru_RU.UTF-8 ru
LOCALES
# An older version's entry named no shortcut, and one that names a path is taken for such: the
# shortcuts it made are Russian, and nothing outside the Start menu and the desktop goes.
russian="$(product_in ru).lnk" english="$(product_in en).lnk"
touch "$start_menu/../kept.lnk"
for recorded in "" '..\kept.lnk'; do
  speak ru
  run "$work/newer/newer-setup.exe" /S || fail "the install in Russian ended with status $?"
  if [ -z "$recorded" ]; then
    run reg delete 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\orvik' \
      /v OrvikShortcut /f >/dev/null 2>&1 || fail "the entry's shortcut could not be taken out"
  else
    run reg add 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\orvik' \
      /v OrvikShortcut /t REG_SZ /d "$recorded" /f >/dev/null 2>&1 ||
      fail "the entry's shortcut could not be set to $recorded"
  fi
  speak en
  run "$work/newer/newer-setup.exe" /S || fail "the install in English ended with status $?"
  installed "$folder" "$work/newer/programs" en
  want "the desktop's shortcuts after an entry naming '$recorded'" "$(shortcuts "$desktop")" \
    "$english "
done
[ -f "$start_menu/../kept.lnk" ] || fail "an install removed what the entry named, a path"
speak "$language"
run "$work/newer/newer-setup.exe" /S || fail "the install in $language ended with status $?"
installed "$folder" "$work/newer/programs"
rm "$desktop/$shortcut"

step "given another folder, it moves there, with a desktop shortcut asked for"
# A folder of the user's own, which the install makes its own folder in: given quoted, as a
# program passes an argument with blanks (wine quotes the one it is given).
mine_folder="$profile\\Мои программы"
mkdir "$(unix "$mine_folder")"
moved="$mine_folder\\Orvik"
run "$work/newer/newer-setup.exe" /S /DESKTOP "/D=$moved" ||
  fail "the install into another folder ended with status $?"
installed "$moved" "$work/newer/programs"
moved_at="$(unix "$moved")"
listed="$(cd "$at" && ls -A | tr '\n' ' ')"
want "what is left in the folder moved from" "$listed" 'orvik.ini '
[ -f "$desktop/$shortcut" ] || fail "/DESKTOP made no desktop shortcut"
shortcut_names "$desktop/$shortcut" "$moved\\orvik.exe" ||
  fail "the desktop shortcut does not lead to $moved\\orvik.exe"
want "the lengths orvik-gen.exe makes there" "$(lengths "$moved_at")" '13 '
want "the user's files" "$(mine)" "$before"

step "the silent uninstall, as the entry gives it"
exactly "$(value QuietUninstallString)" || fail "the uninstaller ended with status $?"
[ ! -e "$moved_at" ] || fail "the uninstaller left $(ls -A "$moved_at")"
want "what is left of the user's folder it was installed in" "$(ls -A "$(unix "$mine_folder")")" ""
read_entry
[ ! -s "$work/entry" ] || fail "the uninstaller left the entry: $(cat "$work/entry")"
[ ! -e "$start_menu/$shortcut" ] || fail "the uninstaller left the Start menu shortcut"
[ ! -e "$desktop/$shortcut" ] || fail "the uninstaller left the desktop shortcut"
want "the user's files" "$(mine)" "$before"
want "the settings beside the first folder" "$(sha256sum <"$at/orvik.ini")" "$beside"

step "the folders an install made go with the uninstall, and an older version's shortcut"
made="$profile\\Новая папка\\Orvik"
run "$setup" /S "/D=$made" || fail "the install into new folders ended with status $?"
installed "$made" "$programs"
# As an older version left it: a Russian name, which the entry does not give.
[ "$shortcut" = "$russian" ] || mv "$start_menu/$shortcut" "$start_menu/$russian"
run reg delete 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\orvik' \
  /v OrvikShortcut /f >/dev/null 2>&1 || fail "the entry's shortcut could not be taken out"
exactly "$(value QuietUninstallString)" || fail "the uninstaller ended with status $?"
want "the Start menu's shortcuts after it" "$(shortcuts "$start_menu")" ""
[ ! -e "$(unix "$profile\\Новая папка")" ] || fail "the uninstaller left the folders the install made"
read_entry
[ ! -s "$work/entry" ] || fail "the uninstaller left the entry: $(cat "$work/entry")"
echo "installed, repaired, replaced, moved and removed, nothing changed while a program ran; the user's files and folders kept"
