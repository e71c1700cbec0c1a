#!/usr/bin/env bash
# Builds everything and runs every test: the native unit tests of the core, a short fuzzing
# smoke of every reader of outside text, then the real Zorvane.exe end to end under Wine on
# private X displays. Non-zero if any fails.
set -uo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
bash scripts/setup.sh || exit 1
bash scripts/build.sh || exit 1
# shellcheck source=wine-env.sh
source scripts/wine-env.sh

status=0
echo "== Unit tests (native core)"
ctest --test-dir build/native --output-on-failure -j "$(nproc)" || status=1

echo "== Fuzz smoke (each harness ${ZORVANE_FUZZ_SECONDS:-20} s)"
bash tests/fuzz/run.sh "${ZORVANE_FUZZ_SECONDS:-20}" || status=1

echo "== End-to-end tests (Zorvane.exe under Wine, $(basename "$ZORVANE_BUILD"))"
workers="${ZORVANE_E2E_WORKERS:-2}"
/usr/bin/python3 -m pytest tests/e2e -p no:cacheprovider -n "$workers" -q -rfE || status=1

echo "== Release (scripts/release.sh twice, in two folders, compared byte for byte)"
/usr/bin/python3 -m pytest tests/release -p no:cacheprovider -q -rfE || status=1

# Alone, after the main suite: while it runs, every i386 program of the machine runs emulated
# where the kernel runs no 32-bit code. The module registers the emulator and takes it away
# again if it was not there before; so does this step, should the module have been cut short.
echo "== The shipped 32-bit exe, out of the x86 zip, end to end (emulated where needed)"
emulation_before="$(bash scripts/x86-emulation.sh status)"
{ bash scripts/release.sh >/dev/null &&
    /usr/bin/python3 -m pytest tests/x86 -p no:cacheprovider -q -rfE; } || status=1
[ "$emulation_before" != none ] || bash scripts/x86-emulation.sh off
exit $status
