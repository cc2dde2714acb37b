#!/usr/bin/env bash
# fuzz/run.sh [seconds]  builds every fuzz target with clang (libFuzzer,
# AddressSanitizer, UndefinedBehaviorSanitizer) and runs each for `seconds`
# (60 by default), three at a time. Seeds come from fuzz/seeds.py; the corpus
# grows in build-fuzz/corpus and is kept between runs. A crash leaves its input
# in build-fuzz/crashes/<target>/ and makes the script fail. The executions of
# each target are printed at the end.
#
#   JOBS=n           targets run at once (3)
#   FUZZ_TARGETS=".." only these targets
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
jobs=${JOBS:-3}
build=build-fuzz
targets=(${FUZZ_TARGETS:-fuzz_readreply fuzz_fakeexchange fuzz_configfile fuzz_callfile fuzz_numberslist
                       fuzz_callrecord fuzz_selection fuzz_editorfields fuzz_lcr})

command -v clang++ >/dev/null || { echo "clang is missing: run fuzz/setup.sh" >&2; exit 1; }
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVE40_FUZZ=ON \
  -DVE40_TESTS=OFF -DVE40_BENCH=OFF -DVE40_WERROR=ON >/dev/null
cmake --build "$build" --parallel "$jobs" --target fuzz_all

python3 fuzz/seeds.py "$build/seeds"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export QT_QPA_PLATFORM=offscreen

run_one() {  # run_one <target>: fuzzes it, leaves its log in $build/logs
  local t=$1
  mkdir -p "$build/corpus/$t" "$build/crashes/$t" "$build/logs"
  "$build/fuzz/$t" -max_total_time="$seconds" -print_final_stats=1 -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$build/crashes/$t/" "$build/corpus/$t" "$build/seeds/$t" >"$build/logs/$t.log" 2>&1
}
export -f run_one
export build seconds

status=0
printf '%s\n' "${targets[@]}" | xargs -P "$jobs" -I{} bash -c 'run_one {}' || status=1

printf '\n%-20s %12s %10s  %s\n' target executions exec/s result
for t in "${targets[@]}"; do
  log="$build/logs/$t.log"
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
  result=clean
  if grep -qE '^SUMMARY|FUZZ_CHECK failed|deadly signal' "$log"; then
    result="CRASH: $(grep -hE '^SUMMARY|FUZZ_CHECK failed' "$log" | head -1)"
    status=1
  fi
  printf '%-20s %12s %10s  %s\n' "$t" "${runs:-?}" "${rate:-?}" "$result"
done
exit $status
