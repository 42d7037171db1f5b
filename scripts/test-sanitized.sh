#!/usr/bin/env bash
# Builds the core and view-model tests with AddressSanitizer and UndefinedBehaviorSanitizer in a
# build folder of its own and runs them under both, so a memory fault or undefined behaviour in
# the models, the store, the services or the view models fails the run. The tests of the QML
# views and of the whole program stay out: they double the build and need Qt Quick's slow full
# unwinding, which a two-core machine cannot afford within the CI's time. Expects what
# scripts/deps.sh installs.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir="$root/build-sanitize"
"$root/scripts/deps.sh"
# -O1 is what the sanitizers are meant for: close to -O2's speed, faster to compile, and reports
# that name the right lines.
cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" -DTOLVANE_BUILD_TESTS=ON \
  -DTOLVANE_BUILD_BENCHMARKS=OFF -DTOLVANE_WERROR=ON -DTOLVANE_SANITIZE=ON >/dev/null
cd "$dir"
# Every test program is named after its test: build exactly the programs of the tests to run (the
# step that creates the tests' sandboxes is a test that runs no program of ours).
views='qml|app|program'
mapfile -t tests < <(ctest --show-only=json-v1 --label-exclude "$views" |
  python3 -c 'import json, sys; print("\n".join(t["name"] for t in json.load(sys.stdin)["tests"]
  if t["name"].startswith("tst_")))')
targets=()
for test in "${tests[@]}"; do targets+=(--target "$test"); done
cmake --build "$dir" --parallel "${targets[@]}"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1
QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$(nproc)" --timeout 900 \
  --label-exclude "$views"
