#!/usr/bin/env bash
# Installs what is missing, builds Tolvane with its tests and benchmarks, and runs every test.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh"
cmake -S "$root" -B "$root/build-test" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOLVANE_BUILD_TESTS=ON -DTOLVANE_WERROR=ON >/dev/null
cmake --build "$root/build-test" --parallel
cd "$root/build-test"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$(nproc)" --timeout 600
