#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# orvik-gen in both modes beside the floor, a program that only maps a ChaCha20 keystream onto
# symbols, one byte a symbol: COUNT passwords of 16 symbols each, written to /dev/null, every
# program timed whole without a shell, all of them interleaved in the same run. The count must
# be one at which starting a process is under 2 % of the floor; the floor with no passwords
# shows how much it is. Starting one takes 1 to 2 ms here and the floor 16 ns a password, so
# 1,000,000 passwords are far from enough; 10,000,000 is the default. Peak memory at 10,000
# passwords against COUNT shows that memory does not grow with the count. A site's rules with
# three required classes, over the same 84 symbols as the whole character set, draw evenly and
# whole passwords again: within 1.5 times the set. Then the same ratios in instructions
# counted by callgrind (three runs each, or counted_runs in the environment).
#   bash bench/cli.sh [BUILD_DIR] [RUNS] [COUNT]
set -euo pipefail
here="$(dirname "${BASH_SOURCE[0]}")"
source "$here/tools.sh"
build="${1:-build}"
runs="${2:-15}"
count="${3:-10000000}"
timer="$(timer_in "$build")"
small=10000

gen="$build/window/orvik-gen"
settings=$(mktemp)  # an empty settings file: the options alone decide
trap 'rm -f "$settings"' EXIT
charset=(--settings "$settings" -l 16 -m charset -d -s -u)
neighbourhood=(--settings "$settings" -l 16 -m neighbourhood -g 3 -r 1 -u)
rules=(--settings "$settings" -l 16
       --rules 'required: upper; required: lower; required: digit; allowed: [-!@#$%^&()_+=[\:;?/><]]')

programs=(
    @floor "$build/bench/keystream_floor" "$count"
    @start "$build/bench/keystream_floor" 0
    @charset "$gen" -n "$count" "${charset[@]}"
    @neighbourhood "$gen" -n "$count" "${neighbourhood[@]}"
    @rules "$gen" -n "$count" "${rules[@]}"
    @charset-10k "$gen" -n "$small" "${charset[@]}"
    @neighbourhood-10k "$gen" -n "$small" "${neighbourhood[@]}"
)
"$timer" --runs "$runs" --title "orvik-gen: $count passwords of 16 symbols (10k: $small)" \
    --time start/floor=0.02 \
    --time charset/floor=1.3 \
    --time neighbourhood/floor=2.5 \
    --time rules/charset=1.5 \
    --memory charset/charset-10k=1.05 \
    --memory neighbourhood/neighbourhood-10k=1.05 \
    "${programs[@]}"

# The same ratios in instructions, which the machine's load does not change: at 1,000,000
# passwords starting a process is 1 % of the floor's instructions.
if has valgrind "the instruction counts"; then
    counted=1000000
    "$timer" --instructions --runs "${counted_runs:-3}" --warmup 0 \
        --title "orvik-gen: $counted passwords of 16 symbols" \
        --time start/floor=0.02 \
        --time charset/floor=1.3 \
        --time neighbourhood/floor=2.5 \
        --time rules/charset=1.5 \
        @floor "$build/bench/keystream_floor" "$counted" \
        @start "$build/bench/keystream_floor" 0 \
        @charset "$gen" -n "$counted" "${charset[@]}" \
        @neighbourhood "$gen" -n "$counted" "${neighbourhood[@]}" \
        @rules "$gen" -n "$counted" "${rules[@]}"
fi
