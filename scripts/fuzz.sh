#!/usr/bin/env bash
# Fuzzes one of the game's readers with libFuzzer: scripts/fuzz.sh [TARGET] [SECONDS] (default savedgame, 300).
#   savedgame  the saved-game reader; the corpus starts from a real save
#   catalogue  the check of the translation catalogues; the corpus starts from the built catalogues
#   replay     the replay reader; the corpus starts from a small replay
# Builds build-fuzz with clang; each target's corpus grows in build-fuzz/corpus/TARGET.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
target=savedgame
case "${1:-}" in
  savedgame|catalogue|replay) target=$1; shift ;;
  ''|[0-9]*) ;;
  *) echo "usage: scripts/fuzz.sh [savedgame|catalogue|replay] [SECONDS]" >&2; exit 2 ;;
esac
seconds=${1:-300}
command -v clang++ >/dev/null || { echo "fuzzing needs clang++ (Debian package clang)" >&2; exit 1; }
CC=clang CXX=clang++ cmake -S "$root" -B "$root/build-fuzz" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPARVOX_FUZZ=ON \
  -DPARVOX_BUILD_BENCH=OFF >/dev/null
cmake --build "$root/build-fuzz" --target "parvox_fuzz_$target" -j "$(nproc)" >/dev/null
corpus="$root/build-fuzz/corpus/$target"
mkdir -p "$corpus"
max_len=4096
case "$target" in
  savedgame)
    printf '1 4 30 512 300 0.4 12.5 -3 1 1 1 100 200 1124 50 3000 1.5 0.01 600 250 0.4 300 400 \n' > "$corpus/seed-save"
    ;;
  replay)
    printf '%s\n' 'parvox-replay 1' 'version 0.1.0' 'rules 1' 'seed 7' 'start new' 'initials ABC' 'date 2026-01-02' \
      'score 10' 'level 1' 'lives 4' 'steps 200' 'ending lost' 'events 4' 'h 0 5' 'k 3 109' 'd 4 0 300 400' \
      'c 100 12345' 'end' > "$corpus/seed-replay"
    ;;
  catalogue)
    cmake --build "$root/build-fuzz" --target parvox_translations >/dev/null
    for mo in "$root"/build-fuzz/run/locale/*/LC_MESSAGES/parvox.mo; do
      cp "$mo" "$corpus/seed-$(basename "$(dirname "$(dirname "$mo")")").mo"
    done
    max_len=32768
    ;;
esac
cd "$root/build-fuzz"
exec "./tests/fuzz/parvox_fuzz_$target" -max_total_time="$seconds" -max_len="$max_len" "$corpus"
