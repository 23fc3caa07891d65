#!/usr/bin/env bash
# Sets the machine up, then builds and runs every test, optimised and under AddressSanitizer with
# UndefinedBehaviorSanitizer, and the test of threads under ThreadSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."

tools/setup.sh test
for preset in release sanitize threads; do
  cmake --preset "$preset" --log-level=WARNING >/dev/null
  cmake --build --preset "$preset"
  ctest --preset "$preset" --parallel "$(nproc)"
done
