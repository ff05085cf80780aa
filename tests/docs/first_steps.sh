#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The README as a newcomer reads it, and make run as they start it:
# - the README's first section is the set-up, and its first commands are make run and make test;
# - it tells a fresh Debian 12 what to install first, and a user without sudo how (su -c);
# - it names the releases it builds on, and what the first make test-windows takes and adds;
# - make run builds the window alone, not the tests and benchmarks, before it starts it.
#   first_steps.sh SOURCE_DIR
set -euo pipefail
source="$1"
readme="$source/README.md"
fail() { echo "first_steps: $*" >&2; exit 1; }

first_section="$(grep -m 1 '^## ' "$readme")"
[ "$first_section" = "## Set-up" ] || fail "the README's first section is \"$first_section\""
commands="$(grep -m 2 -E '^    [a-z]' "$readme" | sed -E 's/^ +//; s/ +#.*//')"
[ "$commands" = $'make run\nmake test' ] || fail "the README's first commands are: $commands"
setup="$(sed -n '/^## Set-up$/,/^## /p' "$readme")"
for said in 'Debian 12' 'Ubuntu 22.04' "su -c 'apt-get install" 'install-deps: need root or sudo' \
    '/etc/apt/sources.list.d/' 'CPU-minutes'; do
  grep -qF -- "$said" <<<"$setup" || fail "the set-up does not say: $said"
done

# What make run would do, in a build folder of its own: configure, build one target, start it.
build="$(mktemp -d)"
trap 'rm -rf "$build"' EXIT
plan="$(make -C "$source" --no-print-directory -n run BUILD="$build")"
# The build folder may be quoted: it may hold blanks.
grep -qE "^cmake --build \"?$build\"? .*--target orvik\$" <<<"$plan" || fail "make run builds: $plan"
if grep -E "^cmake --build" <<<"$plan" | grep -qvE -- '--target orvik$'; then
  fail "make run builds more than the window: $plan"
fi
tail -n 1 <<<"$plan" | grep -qxE "\"?$build/window/orvik\"?" || fail "make run does not start the window"
echo "the README begins with its set-up; make run builds the window only"
