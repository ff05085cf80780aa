#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# What `cmake --install` leaves under a prefix, checked as a user's system would use it: every
# file in its place, the icons at their sizes, man pages that man reads without a warning, and
# a bash completion that completes.
#   installed_tree.sh BUILD_DIR APP_ID
set -euo pipefail
build="$1" app="$2"
prefix="$(mktemp -d)"
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
fail() { echo "installed_tree: $*" >&2; exit 1; }

expected=(
  bin/orvik bin/orvik-gen
  "share/applications/$app.desktop" "share/metainfo/$app.metainfo.xml"
  "share/icons/hicolor/scalable/apps/$app.svg"
  share/man/man1/orvik.1.gz share/man/man1/orvik-gen.1.gz
  share/man/ru/man1/orvik.1.gz share/man/ru/man1/orvik-gen.1.gz
  share/bash-completion/completions/orvik-gen share/zsh/vendor-completions/_orvik-gen
  share/fish/vendor_completions.d/orvik-gen.fish
  share/doc/orvik/copyright share/doc/orvik/changelog.gz
)
for size in 16 24 32 48 64 128 256; do
  expected+=("share/icons/hicolor/${size}x$size/apps/$app.png")
done
for file in "${expected[@]}"; do
  [ -f "$prefix/$file" ] || fail "missing $file"
done
[ -x "$prefix/bin/orvik-gen" ] || fail "orvik-gen is not executable"

for size in 16 24 32 48 64 128 256; do
  # The PNG header's width and height, big-endian, at bytes 16 to 23.
  read -r width height < <(od -An -tu1 -j16 -N8 "$prefix/share/icons/hicolor/${size}x$size/apps/$app.png" |
    awk '{ print $1*16777216 + $2*65536 + $3*256 + $4, $5*16777216 + $6*65536 + $7*256 + $8 }')
  [ "$width" = "$size" ] && [ "$height" = "$size" ] || fail "the ${size}px icon is ${width}x$height"
done

for page in "$prefix"/share/man/man1/*.gz "$prefix"/share/man/ru/man1/*.gz; do
  warnings="$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null || true)"
  [ -z "$warnings" ] || fail "man warns about $page: $warnings"
  [ -n "$(LC_ALL=C.UTF-8 man -l "$page" 2>/dev/null)" ] || fail "man shows nothing of $page"
done

# The completion offers the modes after --mode and the options after a dash.
replies="$(bash -c '
  source "$1"
  COMP_WORDS=(orvik-gen --mode ""); COMP_CWORD=2; _orvik_gen; echo "${COMPREPLY[*]}"
  COMP_WORDS=(orvik-gen --no-); COMP_CWORD=1; _orvik_gen; echo "${COMPREPLY[*]}"
' _ "$prefix/share/bash-completion/completions/orvik-gen")"
[ "$replies" = $'neighbourhood charset\n--no-upper --no-digits --no-specials --no-look-alikes' ] ||
  fail "the bash completion answered: $replies"
# An installed copy keeps its files in the user's folders, whoever runs it and whatever the
# write bits of its folder: a settings file beside it is nobody's, the administrator's defaults
# come from XDG_CONFIG_DIRS, the user's own file wins over them. A copy carried out of the
# prefix is portable again and reads what lies beside it.
ini() { mkdir -p "$(dirname "$1")"; printf '[GENERAL]\r\nPWDLEN=%s\r\n' "$2" >"$1"; }
length_of() { env -i HOME="$prefix/home" LC_ALL=C.UTF-8 XDG_CONFIG_DIRS="$prefix/etc" "$@" | awk '{ print length($0) }'; }
ini "$prefix/bin/orvik.ini" 9
[ "$(length_of "$prefix/bin/orvik-gen")" = 6 ] || fail "the installed orvik-gen read the file beside it"
ini "$prefix/etc/orvik/orvik.ini" 11
[ "$(length_of "$prefix/bin/orvik-gen")" = 11 ] || fail "the installed orvik-gen ignored XDG_CONFIG_DIRS"
ini "$prefix/home/.config/orvik/orvik.ini" 7
[ "$(length_of "$prefix/bin/orvik-gen")" = 7 ] || fail "the installed orvik-gen ignored the user's own file"
# The user's own list of sites lies beside the user's settings, and the catalogue is in the
# program: nothing of it is installed.
printf '{"example.org": {"password-rules": "minlength: 13; maxlength: 13"}}' >"$prefix/bin/sites.json"
[ "$(length_of "$prefix/bin/orvik-gen" --site www.example.org 2>/dev/null)" = "" ] ||
  fail "the installed orvik-gen read the list of sites beside it"
printf '{"example.org": {"password-rules": "minlength: 14; maxlength: 14"}}' \
  >"$prefix/home/.config/orvik/sites.json"
[ "$(length_of "$prefix/bin/orvik-gen" --site www.example.org)" = 14 ] ||
  fail "the installed orvik-gen ignored the user's own list of sites"
[ "$(length_of "$prefix/bin/orvik-gen" --site bankofamerica.com)" = 20 ] ||
  fail "the installed orvik-gen has no catalogue of sites' rules"
# The catalogue's MIT notice, whole, in the package's copyright file.
copyright="$prefix/share/doc/orvik/copyright"
for text in 'Files: generation/rules/data/\*' 'Copyright: .* Apple Inc\.' '^License: MIT$' \
  '^ Permission is hereby granted, free of charge' '^ THE SOFTWARE IS PROVIDED "AS IS"'; do
  grep -q "$text" "$copyright" || fail "the copyright file lacks: $text"
done
rm "$prefix/bin/sites.json"
mkdir "$prefix/stick"
cp "$prefix/bin/orvik-gen" "$prefix/bin/orvik.ini" "$prefix/stick/"
[ "$(length_of "$prefix/stick/orvik-gen")" = 9 ] || fail "a copy out of the prefix is not portable"
echo "installed tree complete under a temporary prefix"
