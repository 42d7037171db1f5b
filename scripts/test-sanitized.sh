#!/usr/bin/env bash
# Builds Tolvane and its tests with AddressSanitizer and UndefinedBehaviorSanitizer in a build
# folder of its own and runs every test under them, so a memory fault or undefined behaviour
# fails the run. Expects what scripts/deps.sh installs.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh"
cmake -S "$root" -B "$root/build-sanitize" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTOLVANE_BUILD_TESTS=ON -DTOLVANE_BUILD_BENCHMARKS=OFF -DTOLVANE_WERROR=ON \
  -DTOLVANE_SANITIZE=ON >/dev/null
cmake --build "$root/build-sanitize" --parallel
cd "$root/build-sanitize"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$root/scripts/lsan-qt.supp:print_suppressions=0
asan=detect_leaks=1:abort_on_error=1:strict_string_checks=1
run() { QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$(nproc)" --timeout 900 "$@"; }
# Qt's libraries have no frame pointers: only a full unwind shows the Qt Quick frames that the
# leak suppressions name. It is slow, so only the tests that run Qt Quick pay for it.
ASAN_OPTIONS=$asan run --label-exclude 'qml|app'
ASAN_OPTIONS=$asan:fast_unwind_on_malloc=0 run --label-regex 'qml|app'
