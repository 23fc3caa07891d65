#!/usr/bin/env bash
# Builds and runs the benchmarks, and ends with each goal's ratio. Arguments go to every program:
# try --benchmark_filter=REGEX. With --build-only nothing is run.
set -euo pipefail
cd "$(dirname "$0")/.."

tools/setup.sh bench
cmake --preset bench --log-level=WARNING >/dev/null
cmake --build --preset bench
[[ ${1-} == --build-only ]] && exit

for program in build-bench/bench/*_bench; do
  "$program" "$@" 2>/dev/null
done | tee build-bench/results.txt | grep -v '^goal '
echo
sed -n 's/^goal  //p' build-bench/results.txt
