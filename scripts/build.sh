#!/usr/bin/env bash
# Installs what is missing and builds Tolvane in build/, the one build folder that run.sh and
# test.sh share: the same folder and the same settings, so neither compiles again what the other
# has compiled. With arguments, builds only those targets (run.sh: the program); without, all of
# them (the program, the tests and the benchmarks).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh"
# Line tables (-g1) are enough for backtraces and sanitizer reports; full debug information made
# every object about four times larger and every test program's link slower.
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" -DTOLVANE_BUILD_TESTS=ON \
  -DTOLVANE_WERROR=ON >/dev/null
targets=()
for target in "$@"; do targets+=(--target "$target"); done
cmake --build "$root/build" --parallel "${targets[@]}"
