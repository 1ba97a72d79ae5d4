#!/usr/bin/env bash
# Fuzzes the saved-game reader with libFuzzer: scripts/fuzz.sh [SECONDS] (default 300).
# Builds build-fuzz with clang; the corpus starts from a real save and grows in build-fuzz/corpus.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-300}
command -v clang++ >/dev/null || { echo "fuzzing needs clang++ (Debian package clang)" >&2; exit 1; }
CC=clang CXX=clang++ cmake -S "$root" -B "$root/build-fuzz" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPARVOX_FUZZ=ON \
  -DPARVOX_BUILD_BENCH=OFF >/dev/null
cmake --build "$root/build-fuzz" --target parvox_fuzz_savedgame -j "$(nproc)" >/dev/null
corpus="$root/build-fuzz/corpus"
mkdir -p "$corpus"
printf '1 4 30 512 300 0.4 12.5 -3 1 1 1 100 200 1124 50 3000 1.5 0.01 600 250 0.4 300 400 \n' > "$corpus/seed-save"
cd "$root/build-fuzz"
exec ./tests/fuzz/parvox_fuzz_savedgame -max_total_time="$seconds" -max_len=4096 "$corpus"
