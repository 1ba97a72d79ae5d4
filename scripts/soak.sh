#!/usr/bin/env bash
# Builds the sanitizer build and runs the soak: the real game under random keys and mouse, engine after
# engine, with AddressSanitizer, UndefinedBehaviorSanitizer and LeakSanitizer watching.
#   scripts/soak.sh [SECONDS] [SEED]     (60 s and a time-based seed by default; the seed is printed)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
seed=${2:-}

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:halt_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions="$root/tests/support/lsan.supp":print_suppressions=0
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

"$root/scripts/build.sh" build-sanitize -DCMAKE_BUILD_TYPE=Debug -DPARVOX_SANITIZE=ON -DPARVOX_BUILD_BENCH=OFF

soak=$(find "$root/build-sanitize/tests" -name parvox_soak -type f -perm -u+x | head -n 1)
if [ -z "$soak" ]; then
  echo "soak.sh: parvox_soak was not built (tests/CMakeLists.txt needs add_subdirectory(soak))" >&2
  exit 1
fi
exec "$soak" "$seconds" $seed
