#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# orvik-gen beside the floor: passwords of 16 symbols, written to /dev/null, every program run
# whole without a shell, all of them interleaved in the same run. The floor of a setting
# (bench/cli/keystream_floor.cpp) takes for each line only the ChaCha20 keystream that the
# line's entropy needs, the strength orvik-gen prints for it rounded up to whole bytes, and
# looks each symbol up once: no exact draw can do with less. The character set is held to 1.1
# times its floor, the neighbourhood to 1.5 times at radius 1 and 2, groups of 3 and 5, with and
# without uppercase. The floor it replaces, one keystream byte a symbol (byte-floor), is shown
# beside it with its old targets. A site's rules with three required classes, over the same 84
# symbols as the whole character set, draw evenly and whole passwords again: within 1.5 times
# the set.
#
# First the instructions, counted by callgrind at 1,000,000 passwords, which the machine's load
# does not change (three runs each, or counted_runs in the environment); then wall time at COUNT
# passwords (10,000,000 unless given), a count at which starting a process is under 2 % of the
# floor (the floor with no passwords shows how much it is), and the peak memory at 10,000
# passwords against COUNT, which shows that memory does not grow with the count.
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
rules=(--settings "$settings" -l 16
       --rules 'required: upper; required: lower; required: digit; allowed: [-!@#$%^&()_+=[\:;?/><]]')
neighbourhood() {  # RADIUS GROUP [-u]
    echo --settings "$settings" -l 16 -m neighbourhood -r "$1" -g "$2" ${3:-}
}
# The bytes of keystream a line's entropy needs: orvik-gen's own strength, rounded up.
entropy_bytes() {
    "$gen" -n 1 -e "$@" | cut -f 2 | awk '{ b = $1 / 8; print (b == int(b)) ? b : int(b) + 1 }'
}

# One entry of the table a mode: its name, its words and its target over its floor.
names=() words=() targets=() floors=()
add() {  # NAME TARGET WORDS...
    local name="$1" target="$2"
    shift 2
    local bytes
    bytes=$(entropy_bytes "$@")
    names+=("$name") targets+=("$name/floor-${bytes}B=$target") words+=("$*")
    case " ${floors[*]:-} " in *" $bytes "*) ;; *) floors+=("$bytes") ;; esac
}
add charset 1.1 "${charset[@]}"
for radius in 1 2; do
    for group in 3 5; do
        for upper in "" -u; do
            # shellcheck disable=SC2046 # the words are the options, split on purpose
            add "neighbourhood-r$radius-g$group${upper:+-u}" 1.5 $(neighbourhood "$radius" "$group" $upper)
        done
    done
done

table() {  # COUNT, then the timer's own options; with no --instructions, the memory too
    local n="$1"
    shift
    local programs=() target_options=()
    case " $* " in
        *" --instructions "*) ;;
        *)
            # shellcheck disable=SC2046 # the words are the options, split on purpose
            programs+=(@charset-10k "$gen" -n "$small" "${charset[@]}"
                       @neighbourhood-r1-g3-u-10k "$gen" -n "$small" $(neighbourhood 1 3 -u))
            target_options+=(--memory charset/charset-10k=1.05
                             --memory neighbourhood-r1-g3-u/neighbourhood-r1-g3-u-10k=1.05) ;;
    esac
    for bytes in "${floors[@]}"; do
        programs+=("@floor-${bytes}B" "$build/bench/keystream_floor" "$n" "$bytes")
    done
    programs+=(@start "$build/bench/keystream_floor" 0 "${floors[0]}")
    programs+=(@byte-floor "$build/bench/byte_floor" "$n")
    for i in "${!names[@]}"; do
        # shellcheck disable=SC2206 # the words are the options, split on purpose
        programs+=("@${names[$i]}" "$gen" -n "$n" ${words[$i]})
        target_options+=(--time "${targets[$i]}")
    done
    programs+=(@rules "$gen" -n "$n" "${rules[@]}")
    "$timer" "$@" \
        --time "start/floor-${floors[0]}B=0.02" \
        "${target_options[@]}" \
        --time rules/charset=1.5 \
        --time charset/byte-floor=1.3 \
        --time neighbourhood-r1-g3-u/byte-floor=2.5 \
        "${programs[@]}"
}

# At 1,000,000 passwords starting a process is 1 % of the floor's instructions.
if has valgrind "the instruction counts"; then
    counted=1000000
    table "$counted" --instructions --runs "${counted_runs:-3}" --warmup 0 \
        --title "orvik-gen: $counted passwords of 16 symbols, in instructions (old targets against byte-floor)"
fi

table "$count" --runs "$runs" --title "orvik-gen: $count passwords of 16 symbols, wall time (10k: $small)"
