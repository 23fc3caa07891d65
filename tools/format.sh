#!/usr/bin/env bash
# Formats the C and C++ files; with --check, fails when one is not formatted.
set -euo pipefail
cd "$(dirname "$0")/.."

action=(-i)
[[ ${1-} == --check ]] && action=(--dry-run --Werror)
find include src tests examples bench fuzz cmake \( -name '*.[ch]' -o -name '*.cpp' \) -print0 |
  xargs -0 -P "$(nproc)" -n 32 clang-format "${action[@]}"
