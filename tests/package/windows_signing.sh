#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Signing the release, with a certificate made here and thrown away, its key behind a
# passphrase, and time stamps from a server of the test's own: every signature is valid and
# time-stamped; the installer, signed, still installs, and what it installs are the signed
# programs and uninstaller; the signatures left beside the files, attached to an unsigned build
# of the same programs, give the signed files bit for bit, and a signature of another file is
# refused. The build itself signed everything or, given no certificate, nothing.
#   windows_signing.sh WINDOWS_RELEASE RELEASE_IN PROGRAMS SETUP WINE_RUN TIME_STAMP_SERVER
#                      signed|unsigned
# RELEASE_IN is what the build made its release of, PROGRAMS and SETUP what it made; the last
# word says whether its builder had it signed (a certificate, or a release's signatures).
set -euo pipefail
release="$1" release_in="$2" programs="$3" setup="$4" wine_run="$5" time_stamp_server="$6"
build_signing="$7"
setup_name="$(basename "$setup")"
. "$(dirname "$0")/wine_prefix.sh"

# The prefix for the signed installer is made meanwhile.
make_prefix &
prefix_made=$!

step "a root, a code-signing certificate under it and a time-stamping one"
cd "$work"
quiet() { "$@" >>"$work/openssl.log" 2>&1 || { cat "$work/openssl.log" >&2; fail "$*"; }; }
quiet openssl req -x509 -newkey rsa:2048 -nodes -keyout root.key -out root.pem -days 2 \
  -subj '/CN=Orvik test root' -addext 'basicConstraints=critical,CA:TRUE' \
  -addext 'keyUsage=critical,keyCertSign,cRLSign'
# certificate NAME SUBJECT EXTENSIONS [KEY OPTIONS...]: NAME.pem under the root, its key NAME.key.
certificate() {
  local name="$1" subject="$2" extensions="$3"
  shift 3
  quiet openssl req -new -newkey rsa:2048 -keyout "$name.key" "$@" -out "$name.csr" -subj "$subject"
  printf '%s\n' "$extensions" >"$name.ext"
  quiet openssl x509 -req -in "$name.csr" -CA root.pem -CAkey root.key -CAcreateserial -days 2 \
    -out "$name.pem" -extfile "$name.ext"
}
printf 'a passphrase of the test\n' >passphrase
certificate signer '/CN=Orvik test signer' \
  $'keyUsage=critical,digitalSignature\nextendedKeyUsage=codeSigning' -passout file:passphrase
certificate tsa '/CN=Orvik test time stamps' \
  $'keyUsage=critical,digitalSignature\nextendedKeyUsage=critical,timeStamping' -nodes
cat signer.pem root.pem >chain.pem
echo 01 >tsa-serial
cat >tsa.cnf <<EOF
[ tsa ]
default_tsa = test_tsa
[ test_tsa ]
serial = $work/tsa-serial
signer_cert = $work/tsa.pem
signer_key = $work/tsa.key
certs = $work/root.pem
signer_digest = sha256
default_policy = 1.3.6.1.4.1.4146.2.3
digests = sha256, sha384, sha512
accuracy = secs:1
ess_cert_id_alg = sha256
EOF
python3 "$time_stamp_server" tsa.cnf port 2>tsa.log &
stop_at_exit+=($!)
for _ in $(seq 100); do
  [ -f port ] && break
  sleep 0.1
done
[ -f port ] || fail "the time-stamp server did not start: $(cat tsa.log)"

step "the release signed, with time stamps"
ORVIK_SIGN_CERT="$work/chain.pem" ORVIK_SIGN_KEY="$work/signer.key" \
  ORVIK_SIGN_PASS_FILE="$work/passphrase" ORVIK_SIGN_TIMESTAMP="http://127.0.0.1:$(cat port)" \
  bash "$release" "$release_in" "$work/signed" "$setup_name" || fail "the signed release failed"
signed=("programs/orvik.exe" "programs/orvik-gen.exe" "programs/uninstall.exe" "$setup_name")
mkdir "$work/signatures"
for file in "${signed[@]}"; do
  osslsigncode verify -CAfile root.pem -TSA-CAfile root.pem -in "signed/$file" >verify.log 2>&1 ||
    fail "osslsigncode does not accept the signature of $file: $(cat verify.log)"
  grep -q 'Signer #0:' verify.log && grep -q 'Subject: /CN=Orvik test signer' verify.log ||
    fail "$file is not signed by the test's certificate: $(cat verify.log)"
  grep -q 'Timestamp Server Signature verification: ok' verify.log ||
    fail "$file has no valid time stamp: $(cat verify.log)"
  [ -s "signed/$file.p7s" ] || fail "no signature was left beside $file"
  cp "signed/$file.p7s" signatures/
done

step "the signed installer installs the signed programs and uninstaller"
wait "$prefix_made"
# /D= takes the rest of the command line, unquoted.
"$wine_run" "$WINEPREFIX" "signed/$setup_name" /S '/D=C:\signed' >/dev/null ||
  fail "the signed installer ended with status $?"
wineserver -w
for file in orvik.exe orvik-gen.exe uninstall.exe; do
  cmp -s "signed/programs/$file" "$WINEPREFIX/drive_c/signed/$file" ||
    fail "the signed installer installed another $file than the signed one"
done

step "the signatures attached to the unsigned programs give the signed files"
ORVIK_SIGNATURES="$work/signatures" ORVIK_SIGN_CAFILE="$work/root.pem" \
  bash "$release" "$release_in" "$work/attached" "$setup_name" || fail "attaching the signatures failed"
for file in "${signed[@]}"; do
  cmp "signed/$file" "attached/$file" || fail "attaching the signature of $file gave another file"
done

step "a signature of another program is refused"
mkdir wrong
cp signatures/orvik-gen.exe.p7s wrong/orvik.exe.p7s
if ORVIK_SIGNATURES="$work/wrong" ORVIK_SIGN_CAFILE="$work/root.pem" \
  bash "$release" "$release_in" "$work/wrong-out" "$setup_name" 2>wrong.log; then
  fail "orvik-gen.exe's signature was attached to orvik.exe"
fi
grep -q 'is not a valid signature of the orvik.exe built here' wrong.log ||
  fail "the refusal does not say why: $(cat wrong.log)"
[ ! -e wrong-out/programs/orvik.exe ] || fail "the refused file was left behind"

step "half a certificate is refused"
if ORVIK_SIGN_CERT="$work/chain.pem" bash "$release" "$release_in" "$work/half" "$setup_name" \
  2>half.log; then
  fail "a certificate without its key signed"
fi
grep -q 'needs both a certificate and its key' half.log || fail "the refusal says: $(cat half.log)"

if [ "$build_signing" = unsigned ]; then
  step "the build, given no certificate, signed nothing"
else
  step "the build, signed by its builder, signed everything"
fi
for file in "$programs/orvik.exe" "$programs/orvik-gen.exe" "$programs/uninstall.exe" "$setup"; do
  osslsigncode verify -in "$file" >build.log 2>&1 || true
  if grep -q 'No signature found' build.log; then
    [ "$build_signing" = unsigned ] || fail "$file is not signed"
  else
    [ "$build_signing" = signed ] || fail "$file is signed: $(cat build.log)"
  fi
  [ "$build_signing" = signed ] || [ ! -e "$file.p7s" ] ||
    fail "the unsigned build left a signature beside $file"
done
echo "signed, time-stamped, installed, and the detached signatures give the signed files"
