#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The source archive a release carries (scripts/source-archive) is the last commit, whole: two
# clones of it, in other paths, made under other umasks, their files of other times and their
# git set to other modes and line ends, pack the same bytes, which hold every file of the commit
# as committed, and nothing else. ARCHIVE, when given, is the one a build made, which must be
# those bytes too, and SUMS the SHA256SUMS published beside it, which must list it. Outside a
# git checkout there is no commit, and the test is skipped.
#   source_archive.sh SOURCE_DIR VERSION [ARCHIVE [SUMS]]
set -euo pipefail
root="$1" version="$2" built="${3:-}" sums="${4:-}"
fail() {
  echo "FAILED: $*" >&2
  exit 1
}
if ! git -C "$root" rev-parse --verify -q HEAD >/dev/null 2>&1; then
  echo "not a git checkout: no commit to make the source archive of"
  exit 77
fi
commit="$(git -C "$root" rev-parse HEAD)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# clone FOLDER UMASK: the commit checked out in FOLDER, its files written under UMASK.
clone() {
  (umask "$2" && git clone -q --no-local "$root" "$1" && git -C "$1" checkout -q --detach "$commit")
}
first="$work/first"
second="$work/второй клон с пробелами"
clone "$first" 022
clone "$second" 077
find "$second" -path "$second/.git" -prune -o -exec touch -h -d '2001-02-03 04:05:06' {} +
git -C "$second" config tar.umask 0077
git -C "$second" config core.autocrlf true
for copy in "$first" "$second"; do
  (cd "$copy" && bash scripts/source-archive . "$version" "$work/$(basename "$copy").tar.gz") ||
    fail "scripts/source-archive failed in $copy"
done
archive="$work/first.tar.gz"
cmp "$archive" "$work/$(basename "$second").tar.gz" ||
  fail "two clones of $commit packed different archives"

# Every file of the commit, byte for byte, its mode and the commit's time; nothing else.
mkdir "$work/unpacked"
tar -xzf "$archive" -C "$work/unpacked"
top="$(ls -A "$work/unpacked")"
[ "$top" = "orvik-$version" ] || fail "the archive's top folder is '$top', not orvik-$version"
listed="$(cd "$work/unpacked/$top" && find . -type f -o -type l | sed 's|^\./||' | LC_ALL=C sort)"
committed="$(git -C "$root" ls-tree -r --name-only "$commit" | LC_ALL=C sort)"
[ "$listed" = "$committed" ] ||
  fail "the archive's files are not the commit's: $(diff <(echo "$committed") <(echo "$listed") | head -20)"
while IFS= read -r line; do
  mode="${line%% *}" path="${line#*$'\t'}"
  git -C "$root" cat-file blob "$commit:$path" | cmp -s - "$work/unpacked/$top/$path" ||
    fail "$path in the archive is not the committed file"
  want=-rw-r--r--
  [ "$mode" = 100755 ] && want=-rwxr-xr-x
  [ "$(stat -c %A "$work/unpacked/$top/$path")" = "$want" ] || fail "$path is not $want in the archive"
done < <(git -C "$root" ls-tree -r "$commit")
time="$(git -C "$root" show -s --format=%ct "$commit")"
stamps="$(tar -tvzf "$archive" --full-time --utc | awk '{ print $4 " " $5 }' | sort -u)"
[ "$stamps" = "$(date -u -d "@$time" '+%Y-%m-%d %H:%M:%S')" ] ||
  fail "the archive's files bear the times $stamps, not the commit's"

if [ -n "$built" ]; then
  cmp "$built" "$archive" || fail "$built is not the archive of the commit $commit"
fi
if [ -n "$sums" ]; then
  name="$(basename "$built")"
  listed="$(grep -E "^[0-9a-f]{64}  $name\$" "$sums" | cut -d' ' -f1 || true)"
  [ -n "$listed" ] || fail "$sums does not list $name: $(cat "$sums")"
  [ "$listed" = "$(sha256sum <"$built" | cut -d' ' -f1)" ] || fail "$sums gives $name another sum"
fi
echo "$(basename "$archive") of $commit: the same from two clones, every file of the commit and no other"
