#!/usr/bin/env bash
# Fuzzes every file reader with libFuzzer (clang, address and undefined-behaviour sanitizers):
# each for TRAPWISE_FUZZ_SECONDS (default 60), as many at once as TRAPWISE_JOBS, starting from
# the seeds in tests/fuzz/corpus/<reader>/ (never written to). Prints the executions of each;
# fails when a reader crashes, hangs or breaks a property (the input is kept in build-fuzz/).
set -uo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
source tools/setup.sh

seconds="${TRAPWISE_FUZZ_SECONDS:-60}"
jobs="${TRAPWISE_JOBS:-$(nproc)}"
mapfile -t readers < <(ls tests/fuzz/corpus)

trapwise_configure build-fuzz RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DTRAPWISE_FUZZ=ON \
  -DTRAPWISE_TESTS=OFF -DTRAPWISE_BENCH=OFF >/dev/null || exit 1
trapwise_build build-fuzz "${readers[@]/#/fuzz-}" >/dev/null || {
  echo "fuzz: the build failed (cmake --build build-fuzz)" >&2
  exit 1
}

# Files are written for every input: a folder in memory where there is one.
scratch_base=/tmp
[ -d /dev/shm ] && [ -w /dev/shm ] && scratch_base=/dev/shm
scratch="$(mktemp -d "$scratch_base/trapwise-fuzz.XXXXXX")"
trap 'rm -rf "$scratch"' EXIT

fuzz_one() {
  local reader="$1" work="$scratch/$1"
  mkdir -p "$work/corpus" "$work/run"
  (cd "$work/run" && "$TRAPWISE_ROOT/build-fuzz/fuzz-$reader" -max_total_time="$seconds" \
    -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$TRAPWISE_ROOT/build-fuzz/fault-$reader-" \
    "$work/corpus" "$TRAPWISE_ROOT/tests/fuzz/corpus/$reader") >"build-fuzz/fuzz-$reader.log" 2>&1
}

pids=()
for reader in "${readers[@]}"; do
  fuzz_one "$reader" &
  pids+=("$!")
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n; done
done
status=0
for i in "${!readers[@]}"; do
  reader="${readers[$i]}"
  wait "${pids[$i]}"
  rc=$?
  execs="$(grep -o 'stat::number_of_executed_units: [0-9]*' "build-fuzz/fuzz-$reader.log" |
    awk '{print $2}')"
  if [ "$rc" -ne 0 ]; then
    echo "fuzz-$reader: FAULT after ${execs:-?} executions, see build-fuzz/fuzz-$reader.log"
    status=1
  else
    echo "fuzz-$reader: ${execs:-?} executions in ${seconds} s, no fault"
  fi
done
exit "$status"
