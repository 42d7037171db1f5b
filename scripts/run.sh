#!/usr/bin/env bash
# Installs what is missing, builds the program in build/ (shared with test.sh) and starts it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/build.sh" tolvane
exec "$root/build/src/tolvane" "$@"
