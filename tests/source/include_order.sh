#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Includes run downwards only. Each folder of the core may include itself and the folders below
# it, never one above: base/ at the bottom, then platform/; settings/ beside generation/'s rooms,
# which run random/, builders/, rules/, strength/ and, on top, recipe/, the one room that reads
# the settings; journal/ and cli/ above them, window/ over all. Also: no builder header names
# the figures, generation/ spells no command-line option, and no header under it runs past 450
# lines. Outside a git checkout there is no list of sources, and the test is skipped.
#   include_order.sh SOURCE_DIR
set -euo pipefail
cd "$1"
if ! git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  echo "not a git checkout: no list of sources to check"
  exit 77
fi

# What each folder may include besides itself.
declare -A below=(
  [base]=""
  [platform]="base"
  [settings]="platform base"
  [generation/random]="platform base"
  [generation/builders]="generation/random platform base"
  [generation/rules]="generation/builders generation/random platform base"
  [generation/strength]="generation/rules generation/builders generation/random platform base"
  [generation/recipe]="generation/strength generation/rules generation/builders generation/random settings platform base"
  [journal]="settings platform base"
  [cli]="generation/recipe generation/strength generation/rules generation/builders generation/random journal settings platform base"
)
# The folder a path lies in, as the table names it; nothing for a folder the table leaves free.
folder_of() {
  case "$1" in
    generation/*/*) echo "${1%/*}" ;;
    generation/*) echo generation ;;
    */*) [ -n "${below[${1%%/*}]+set}" ] && echo "${1%%/*}" ;;
  esac
  return 0
}

faults=()
while IFS= read -r -d '' file; do
  [ -f "$file" ] || continue
  from="$(folder_of "$file")"
  [ -n "$from" ] || continue
  if [ "$from" = generation ]; then
    faults+=("$file: a file of generation/ belongs in one of its rooms")
    continue
  fi
  while IFS= read -r line; do
    included="${line#*\"}"
    included="${included%%\"*}"
    to="$(folder_of "$included")"
    [ -n "$to" ] && [ "$to" != "$from" ] || continue
    case " ${below[$from]} " in
      *" $to "*) ;;
      *) faults+=("$file includes $included: $to is not below $from") ;;
    esac
  done < <(grep -E '^#include "' "$file" || true)
done < <(git ls-files -z --cached --others --exclude-standard -- '*.h' '*.cpp')

while IFS= read -r -d '' header; do
  [ -f "$header" ] || continue
  if grep -nE '\b(Strength|Figures)\b' "$header" >/dev/null; then
    faults+=("$header names the figures, which strength/ counts from the builders")
  fi
done < <(git ls-files -z --cached --others --exclude-standard -- 'generation/builders/*.h')

while IFS= read -r -d '' file; do
  [ -f "$file" ] || continue
  while IFS= read -r hit; do
    faults+=("$file:$hit: an option's name, which cli/ spells")
  done < <(grep -noE '"-(-[a-z][a-z-]*|[a-zA-Z])\b' "$file" || true)
done < <(git ls-files -z --cached --others --exclude-standard -- 'generation/*.h' 'generation/*.cpp')

while IFS= read -r -d '' header; do
  [ -f "$header" ] || continue
  lines=$(wc -l <"$header")
  [ "$lines" -le 450 ] || faults+=("$header has $lines lines, more than 450")
done < <(git ls-files -z --cached --others --exclude-standard -- 'generation/*.h')

if [ ${#faults[@]} -gt 0 ]; then
  printf '%s\n' "${faults[@]}" >&2
  exit 1
fi
echo "includes run downwards"
