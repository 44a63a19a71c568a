#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each, one after the other,
# from its committed corpus (tests/fuzz/corpus/<target>, minimised) and its
# seeds (tests/fuzz/seeds/<target>):
#   bash tools/fuzz.sh [SECONDS]     each target for SECONDS (default 30; CI runs 20)
#   bash tools/fuzz.sh --long [CAP]  each target to 10^7 runs, or for CAP seconds
#                                    when that comes first (default 3600)
#   bash tools/fuzz.sh --merge       minimises each committed corpus together with
#                                    what the runs found, ready to commit
# Inputs a run finds go to build-fuzz/corpus/<target>, never into the committed
# corpus. A crash, a leak or a time-out stops the script with a failure and
# leaves its input in build-fuzz/findings/. At the end a table gives each
# target's runs, runs per second and seconds.
set -euo pipefail
cd "$(dirname "$0")/.."

mode=seconds
seconds=30
cap=3600
case "${1:-}" in
  --long) mode=long; cap="${2:-3600}" ;;
  --merge) mode=merge ;;
  "") ;;
  *) seconds="$1" ;;
esac
runs=10000000

CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVEXA_FUZZ=ON -DVEXA_BENCH=OFF -DVEXA_WERROR=ON >/dev/null
cmake --build build-fuzz --target fuzzers
mkdir -p build-fuzz/findings

shopt -s nullglob
summary=()
started=$SECONDS
for fuzzer in build-fuzz/tests/fuzz/fuzz_*; do
  [ -x "$fuzzer" ] || continue
  name=$(basename "$fuzzer")
  target=${name#fuzz_}
  committed="tests/fuzz/corpus/$target"
  found="build-fuzz/corpus/$target"
  mkdir -p "$found"
  inputs=()
  [ -d "$committed" ] && inputs+=("$committed")
  [ -d "tests/fuzz/seeds/$target" ] && inputs+=("tests/fuzz/seeds/$target")

  if [ "$mode" = merge ]; then
    merged="build-fuzz/merged/$target"
    rm -rf "$merged"
    mkdir -p "$merged"
    echo "-- $name: merging"
    "$fuzzer" -merge=1 -rss_limit_mb=2048 "$merged" "${inputs[@]}" "$found" 2>&1 | tail -n 2
    rm -rf "$committed"
    mkdir -p "$committed"
    cp "$merged"/* "$committed"/ 2>/dev/null || true
    continue
  fi

  if [ "$mode" = long ]; then
    limits=(-runs="$runs" -max_total_time="$cap")
    echo "-- $name to $runs runs (at most ${cap}s)"
  else
    limits=(-max_total_time="$seconds")
    echo "-- $name for ${seconds}s"
  fi
  log="build-fuzz/$name.log"
  begin=$SECONDS
  status=0
  "$fuzzer" "${limits[@]}" -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="build-fuzz/findings/$name-" "$found" "${inputs[@]}" >"$log" 2>&1 || status=$?
  took=$((SECONDS - begin))
  tail -n 12 "$log"
  if [ "$status" -ne 0 ]; then
    echo "$name failed (status $status): its input is in build-fuzz/findings/, its log in $log" >&2
    exit 1
  fi
  executed=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  summary+=("$(printf '%-26s %12s %10s %8s' "$name" "$executed" "$(( executed / (took > 0 ? took : 1) ))" "$took")")
done

if [ "$mode" != merge ]; then
  echo "== runs per target"
  printf '%-26s %12s %10s %8s\n' target runs "runs/s" seconds
  printf '%s\n' "${summary[@]}"
  echo "total: $((SECONDS - started))s"
fi
