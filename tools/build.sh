#!/usr/bin/env bash
# Sets the machine up and builds the optimised library, build/libqelengine.so, and any further
# targets that are named.
set -euo pipefail
cd "$(dirname "$0")/.."

tools/setup.sh
cmake --preset release --log-level=WARNING >/dev/null
cmake --build --preset release --target qelengine "$@"
