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

# Wine gives each program it starts the language of its locale as the user's interface language
# (LC_MESSAGES, which LC_ALL overrides; C is American English), if the system can load that
# locale. use_locale LOCALE makes LOCALE in the test's own folder (LOCPATH; C.UTF-8 is built in)
# and has scripts/wine-run run programs in it (ORVIK_WINE_LOCALE); speak LANGUAGE, ru or en, uses
# the language's own. localedef makes them of Debian's locales.
use_locale() {
  export LOCPATH="$work/locales" ORVIK_WINE_LOCALE="$1"
  [ "$1" != C.UTF-8 ] && [ ! -d "$LOCPATH/$1" ] || return 0
  mkdir -p "$LOCPATH"
  localedef -i "${1%%.*}" -f UTF-8 "$LOCPATH/$1" >"$work/localedef.log" 2>&1 ||
    fail "localedef (Debian's locales) could not make $1: $(cat "$work/localedef.log")"
}
speak() {
  case "$1" in
    ru) use_locale ru_RU.UTF-8 ;;
    en) use_locale en_US.UTF-8 ;;
    *) fail "no language $1 (ru or en)" ;;
  esac
}
# The program's name, which its shortcuts and its entry bear, in the language ru or en.
product_in() {
  case "$1" in
    ru) echo 'Генератор Orvik-паролей' ;;
    en) echo 'Orvik Password Generator' ;;
  esac
}
