#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The link cases of platform_tests (LinkedFile.*) under Wine. Wine's CreateSymbolicLinkW makes
# no link, but Wine follows the links of the file system under it: the test program, run once
# with ORVIK_LINKS_LAYOUT, writes the links it wants; they are made here with ln in a folder
# whose name has a blank and Cyrillic letters; the program, run again with ORVIK_LINKS_MADE,
# replaces files through them; last, every link must still be the link it was.
#   wine_links.sh WINE_RUN WINE_PREFIX PLATFORM_TESTS.exe
set -euo pipefail
wine_run="$1" prefix="$2" program="$3"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
root="$work/мои ссылки"
mkdir "$root"
windows() { local path="$1"; printf 'Z:%s' "${path//\//\\}"; }

ORVIK_LINKS_LAYOUT="$(windows "$work/layout")" \
  "$wine_run" "$prefix" "$program" --gtest_filter='LinkedFile.*' >/dev/null
if [ ! -s "$work/layout" ]; then
  echo "the test program wrote no layout" >&2
  exit 1
fi
links=()
while IFS=$'\t' read -r case name target; do
  mkdir -p "$root/$case/prog" "$root/$case/vault"
  printf old >"$root/$case/vault/passwords.txt"
  ln -s "${target/#@/$root/$case}" "$root/$case/prog/$name"
  links+=("$root/$case/prog/$name")
done <"$work/layout"

ORVIK_LINKS_MADE="$(windows "$root")" \
  "$wine_run" "$prefix" "$program" --gtest_filter='LinkedFile.*' | tee "$work/out"
# A test that skipped has seen no link.
if ! grep -q '^\[       OK \] LinkedFile\.' "$work/out" || grep -q '^\[  SKIPPED \]' "$work/out"; then
  echo "the link cases did not run on the links" >&2
  exit 1
fi
for link in "${links[@]}"; do
  if [ ! -L "$link" ]; then
    echo "no longer a link: $link" >&2
    exit 1
  fi
done
echo "${#links[@]} links kept"
