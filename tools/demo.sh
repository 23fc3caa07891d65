#!/usr/bin/env bash
# Sets the machine up, builds the library, packs the sample bases and runs the example host.
#
#   tools/demo.sh              the sample URLs and pages
#   tools/demo.sh URL [FILE]   your own URL, and a page or a captured HTTP response
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

if (($# > 2)); then
  echo "usage: $0 [URL [FILE]]" >&2
  exit 2
fi

"$root/tools/build.sh" demo >&2
exec "$root/build/examples/host/qel_example" "$root/build/examples/samples" "$@"
