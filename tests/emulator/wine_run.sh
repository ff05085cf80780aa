#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# scripts/wine-run against a stand-in for wine that behaves as told, one way a start:
# only a start that Wine failed before the program ran is made again, and it says so; a
# program that printed nothing has its status said.
#   wine_run.sh WINE_RUN
set -euo pipefail
wine_run="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin"
# Each start takes the next line of $work/script: what to write on standard output, what on
# standard error, and the status, separated by '|'.
cat >"$work/bin/wine" <<'STAND_IN'
#!/usr/bin/env bash
n=$(($(cat "$WORK/starts" 2>/dev/null || echo 0) + 1))
echo "$n" >"$WORK/starts"
IFS='|' read -r out err status < <(sed -n "${n}p" "$WORK/script")
[ -n "$out" ] && printf '%b' "$out"
[ -n "$err" ] && printf '%b' "$err" >&2
exit "$status"
STAND_IN
chmod +x "$work/bin/wine"

failures=0
# check NAME STARTS STATUS START... -- TEXT...: runs wine-run with a start of the stand-in for
# each START, and wants STARTS starts, the status STATUS and every TEXT in the output.
check() {
  local name="$1" starts="$2" want="$3"
  shift 3
  : >"$work/script"
  while [ "$1" != -- ]; do
    printf '%s\n' "$1" >>"$work/script"
    shift
  done
  shift
  rm -f "$work/starts"
  local status=0
  WORK="$work" PATH="$work/bin:$PATH" "$wine_run" "$work/prefix" prog.exe --x \
    >"$work/out" 2>"$work/err" || status=$?
  local got
  got="$(cat "$work/starts")"
  if [ "$got" != "$starts" ] || [ "$status" != "$want" ]; then
    echo "$name: $got start(s) and status $status, not $starts and $want" >&2
    failures=$((failures + 1))
  fi
  for text in "$@"; do
    if ! grep -qF -- "$text" "$work/out" "$work/err"; then
      echo "$name: no \"$text\" in the output:" >&2
      cat "$work/out" "$work/err" >&2
      failures=$((failures + 1))
    fi
  done
}

teb='err:virtual:virtual_alloc_first_teb wine: failed to map the shared user data: c0000018\n'
check "never started, then ran" 2 0 "|$teb|1" '[  PASSED  ] 1 test.\n||0' -- \
  "wine-run: Wine did not start prog.exe (status 1), starting it once more" \
  "failed to map the shared user data" "[  PASSED  ] 1 test."
check "never started, twice" 2 1 "|$teb|1" "|$teb|1" -- \
  "starting it once more" "wine-run: prog.exe ended with status 1 and wrote nothing"
check "the thread's number before Wine's message" 2 0 "|0024:$teb|1" 'ran\n||0' -- "ran"
check "ran and failed" 1 1 "[ RUN      ] A.B\\n[  FAILED  ] A.B\\n|$teb|1" -- "[  FAILED  ] A.B"
check "ran, printed nothing, failed" 1 5 "||5" -- \
  "wine-run: prog.exe ended with status 5 and wrote nothing on standard output"
check "another error of Wine's" 1 1 '|wine: could not load ntdll.so\n|1' -- \
  "could not load ntdll.so" "ended with status 1"
check "passed" 1 0 'ok\n|a line on standard error\n|0' -- "ok" "a line on standard error"
if grep -q 'wine-run:' "$work/out" "$work/err"; then
  echo "passed: wine-run spoke of a run that needed nothing said" >&2
  failures=$((failures + 1))
fi
# Standard output and standard error stay apart: gtest's list of tests is read from the first.
printf '%s\n' 'list\n|noise\n|0' >"$work/script"
rm -f "$work/starts"
listed="$(WORK="$work" PATH="$work/bin:$PATH" "$wine_run" "$work/prefix" prog.exe 2>/dev/null)"
if [ "$listed" != list ]; then
  echo "standard output carried: $listed" >&2
  failures=$((failures + 1))
fi

[ "$failures" -eq 0 ] && echo "every case as expected"
exit $((failures > 0))
