#!/usr/bin/env bash
# Installs what is missing, builds everything and runs all tests: once as built for playing (with
# the benchmarks built too), then the package check, the browser build in Chromium and the Windows build under
# Wine, then once more with AddressSanitizer and
# UndefinedBehaviorSanitizer (any report fails the run). An installed Parvox is never touched.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh" packages.txt packages-test.txt
# Run through sudo, the build folders go back to the user who ran sudo, even after a failure.
trap '"$root/scripts/owner.sh" "$root/build" "$root/build-sanitize" "$root/build-web" "$root/build-web-data" \
  "$root/build-windows" "$root/build-windows-data"' EXIT

# The layout of the C++ sources first: a second or two, before anything is compiled.
"$root/scripts/format.sh" --check

"$root/scripts/build.sh" build -DCMAKE_BUILD_TYPE=Release -DPARVOX_BUILD_TESTS=ON -DPARVOX_BUILD_BENCH=ON
# Every test runs once: a test that fails now and then is a fault to find, not one to run again.
(cd "$root/build" && ctest --output-on-failure -j "$(nproc)")

# The .deb: lintian, its files, the launcher; installed, played headless and removed again when
# run as root on a machine without Parvox, otherwise unpacked into a throwaway folder.
"$root/tests/package/check_package.sh" "$root/build"

# The browser build, played in a real Chromium on 127.0.0.1.
"$root/tests/web/run_browser_checks.sh" "$root/build"

# The Windows build, cross-built with the data of build/, installed, played and uninstalled under Wine in a
# throwaway prefix on a private X server.
"$root/scripts/windows.sh" --tests --data "$root/build"
"$root/tests/windows/wine_check.sh" "$root/build-windows"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:halt_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions="$root/tests/support/lsan.supp":print_suppressions=0
"$root/scripts/build.sh" build-sanitize -DCMAKE_BUILD_TYPE=Debug -DPARVOX_SANITIZE=ON -DPARVOX_BUILD_BENCH=OFF
(cd "$root/build-sanitize" && ctest --output-on-failure -j "$(nproc)")
