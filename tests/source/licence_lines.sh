#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Every source file of the checkout, committed or new, names its licence in its first two lines
# (the second after a #! or an XML declaration). Outside a git checkout there is no list of
# sources, and the test is skipped.
#   licence_lines.sh SOURCE_DIR
set -euo pipefail
cd "$1"
if ! git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  echo "not a git checkout: no list of sources to check"
  exit 77
fi

# The licence itself, texts written for readers, pictures, the fuzzer's seed inputs, and the
# catalogue of sites' rules as it came, under its own licence, and the window's catalogues, which
# lupdate and Qt Linguist write whole, keeping no comment.
exempt='^(COPYING|README\.md|generation/rules/data/.*|docs/debian/(changelog|copyright)\.in|docs/windows-readme\.txt\.in|.*\.png|tests/fuzz/corpus[^/]*/.*|translations/window_[^/]*\.ts)$'
line='SPDX-License-Identifier: GPL-3.0-or-later'
missing=()
checked=0
while IFS= read -r -d '' file; do
  [ -f "$file" ] || continue  # deleted, not yet committed
  [[ "$file" =~ $exempt ]] && continue
  checked=$((checked + 1))
  head -n 2 -- "$file" | grep -qF "$line" || missing+=("$file")
done < <(git ls-files -z --cached --others --exclude-standard)

if [ ${#missing[@]} -gt 0 ]; then
  echo "these files lack the line '$line' at their top:" >&2
  printf '  %s\n' "${missing[@]}" >&2
  exit 1
fi
echo "$checked source files name their licence"
