#!/usr/bin/env bash
# Builds the fuzz harnesses (clang, libFuzzer with ASan and UBSan) in build/fuzz when needed,
# replays every kept regression input, then fuzzes each harness for SECONDS.
#   tests/fuzz/run.sh SECONDS [HARNESS...]     harnesses: ini shortcut handle catalogue command remote
#   FUZZ_RUNS=N  also stops each harness after N executions, whichever comes first.
#   FUZZ_BUILD=DIR  builds and works in DIR (relative to the checkout) instead of build/fuzz.
# Non-zero on any finding (crash, sanitizer report, failed check, hang); the input is left
# in build/fuzz/findings/ and the log in build/fuzz/logs/.
set -uo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
cd "$root"
seconds="${1:?usage: tests/fuzz/run.sh SECONDS [HARNESS...]}"
shift
harnesses=("$@")
[ "${#harnesses[@]}" -gt 0 ] || harnesses=(ini shortcut handle catalogue command remote)
build="$root/${FUZZ_BUILD:-build/fuzz}"  # FUZZ_BUILD: another build folder, e.g. for a long run

if [ ! -f "$build/CMakeCache.txt" ]; then
  CC=clang CXX=clang++ cmake -S tests/fuzz -B "$build" >/dev/null || exit 1
fi
cmake --build "$build" -j "$(nproc)" >/dev/null || { echo "fuzz build failed"; exit 1; }
mkdir -p "$build/findings" "$build/logs"

# Larger inputs for the file readers, so values past the 2047-byte read length are met.
max_len() { case "$1" in ini|catalogue) echo 2600 ;; *) echo 512 ;; esac; }

# A small quarantine lets freed blocks be reused: with the default 256 MB nearly every
# allocation touches fresh pages, which makes these string-heavy readers ten times slower.
# Freed memory is still poisoned until reused, and reports keep a short allocation stack.
export ASAN_OPTIONS="${ASAN_OPTIONS:-quarantine_size_mb=4:malloc_context_size=5}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}"

status=0
for h in "${harnesses[@]}"; do
  bin="$build/${h}_fuzz"
  [ -x "$bin" ] || { echo "no harness named $h"; status=1; continue; }
  seeds="tests/fuzz/seeds/$h"
  regression="tests/fuzz/regression/$h"
  work="$build/corpus/$h"
  mkdir -p "$work"
  log="$build/logs/$h.log"

  # Every input that once found a fault must pass.
  if compgen -G "$regression/*" >/dev/null; then
    if ! "$bin" "$regression"/* >"$build/logs/$h-regression.log" 2>&1; then
      echo "$h: a regression input fails again (see $build/logs/$h-regression.log)"
      status=1
      continue
    fi
  fi

  dirs=("$work")
  [ -d "$seeds" ] && dirs+=("$seeds")
  [ -d "$regression" ] && dirs+=("$regression")
  runs=()
  [ -n "${FUZZ_RUNS:-}" ] && runs=(-runs="$FUZZ_RUNS")
  start=$(date +%s)
  "$bin" -max_total_time="$seconds" "${runs[@]}" -max_len="$(max_len "$h")" -timeout=10 \
    -print_final_stats=1 -artifact_prefix="$build/findings/$h-" "${dirs[@]}" >"$log" 2>&1
  rc=$?
  took=$(( $(date +%s) - start ))
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  if [ "$rc" -ne 0 ]; then
    echo "$h: FINDING (exit $rc) after ${execs:-?} executions in ${took} s; input in $build/findings/, log $log"
    grep -m3 -E "check failed|ERROR:|runtime error" "$log"
    status=1
  else
    echo "$h: no finding, ${execs:-?} executions in ${took} s"
  fi
done
exit $status
