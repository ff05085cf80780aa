# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the benchmark scripts. The benchmarks install nothing themselves: a missing tool
# is named, with the command that installs it, and what needs it is left out.

# has TOOL WHAT: true when TOOL is on the path; otherwise says that WHAT is left out.
has() {
    command -v "$1" >/dev/null && return 0
    echo "  ($1 is not installed, so $2 is left out; bash scripts/install-deps --bench installs it)"
    return 1
}

# The process timer, built with the benchmarks.
timer_in() {
    local timer="$1/bench/process_timer"
    [ -x "$timer" ] || { echo "$timer is missing: make build (with -DORVIK_BENCH=ON) makes it" >&2; exit 1; }
    echo "$timer"
}
