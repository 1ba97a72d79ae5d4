#!/usr/bin/env bash
# Installs what is missing, builds everything and runs all tests: once as built for playing,
# once with AddressSanitizer and UndefinedBehaviorSanitizer (any report fails the run).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"

"$root/scripts/build.sh" build -DCMAKE_BUILD_TYPE=Release
(cd "$root/build" && ctest --output-on-failure -j "$(nproc)")

# The .deb: installed, started through its launcher, removed again (apt-get needs root).
if [ "$(id -u)" -eq 0 ]; then
  "$root/tests/package/check_package.sh" "$root/build"
else
  echo "Skipping the package check: installing a .deb needs root."
fi

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:halt_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions="$root/tests/support/lsan.supp":print_suppressions=0
"$root/scripts/build.sh" build-sanitize -DCMAKE_BUILD_TYPE=Debug -DPARVOX_SANITIZE=ON -DPARVOX_BUILD_BENCH=OFF
(cd "$root/build-sanitize" && ctest --output-on-failure -j "$(nproc)")
