# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the package tests that run the installer: a scratch folder $work, removed at the
# end, with a fresh Wine prefix of the test's own in it and a home folder of its own too, since
# Wine makes the prefix's desktop a link to the home folder and no shortcut of the tests' may
# reach the builder's; `fail` and `step` for what the test says. No signing of the builder's
# reaches scripts/windows-release from here.
#   . wine_prefix.sh; make_prefix & ...; stop_at_exit+=(PID)
work="$(mktemp -d)"
export HOME="$work/home" WINEPREFIX="$work/prefix"
mkdir "$HOME"
unset ORVIK_SIGN_CERT ORVIK_SIGN_KEY ORVIK_SIGN_PASS_FILE ORVIK_SIGN_TIMESTAMP ORVIK_SIGNATURES \
  ORVIK_SIGN_CAFILE
stop_at_exit=()
finish() {
  local process
  for process in "${stop_at_exit[@]}"; do
    kill "$process" 2>/dev/null || true
  done
  wineserver -k 2>/dev/null || true
  rm -rf "$work"
}
trap finish EXIT
fail() {
  echo "FAILED: $*" >&2
  exit 1
}
step() { echo "== $*"; }
# Made with no persistent server, so that `wineserver -w` waits until every program of the
# prefix has ended.
make_prefix() {
  wine wineboot -i >/dev/null 2>&1 || true
  wineserver -w
}
