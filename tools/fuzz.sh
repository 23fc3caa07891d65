#!/usr/bin/env bash
# Builds the fuzzers and runs each from its seeds, as many at a time as there are cores.
#
#   tools/fuzz.sh [SECONDS [NAME...]]     by default all of them, for 60 seconds each
#
# Logs, corpora and findings stay in build-fuzz/runs/NAME/. Once a finding is mended, copy its
# input into fuzz/seeds/NAME/, where it is a regression case.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1-60}
names=("${@:2}")
((${#names[@]})) || mapfile -t names < <(ls fuzz/seeds)

tools/setup.sh fuzz
cmake --preset fuzz --log-level=WARNING >/dev/null
cmake --build --preset fuzz

run_fuzzer() {
  local seconds=$1 name=$2 runs=build-fuzz/runs/$2
  mkdir -p "$runs/corpus"
  if "build-fuzz/fuzz/${name}_fuzz" -max_total_time="$seconds" -timeout=25 \
    -artifact_prefix="$runs/" "$runs/corpus" "fuzz/seeds/$name" >"$runs/log" 2>&1; then
    echo "$name: $(tail -n 1 "$runs/log")"
  else
    tail -n 60 "$runs/log"
    echo "$name: FAILED, see $runs/log"
    return 1
  fi
}
export -f run_fuzzer
printf '%s\n' "${names[@]}" | xargs -P "$(nproc)" -n 1 bash -c 'run_fuzzer "$@"' fuzz "$seconds"
