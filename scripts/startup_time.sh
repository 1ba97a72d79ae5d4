#!/usr/bin/env bash
# Start-up to the first frame: runs parvox_first_frame RUNS times in a scratch copy of the run folder and prints
# the median wall time from starting the program to its first present (and from the start of main), then, when
# valgrind is installed, the program's instruction count up to that present under callgrind.
#
#   startup_time.sh PROGRAM RUN_DIR [RUNS]
#
# SDL's dummy video and audio drivers are used unless SDL_VIDEODRIVER and SDL_AUDIODRIVER are set;
# PARVOX_STARTUP_COUNT=no leaves the instruction count out.
set -euo pipefail
program=$(realpath "$1")
run=$(realpath "$2")
runs=${3:-5}

work=$(mktemp -d "${TMPDIR:-/tmp}/parvox-startup.XXXXXX")
trap 'rm -rf "$work"' EXIT
for item in images resources "Cornerstone Regular.ttf"; do
  ln -s "$run/$item" "$work/$item"
done
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-dummy}
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

walls=()
mains=()
for _ in $(seq "$runs"); do
  start=$(date +%s%N)
  out=$(cd "$work" && "$program")
  shown=$(awk '/^first-frame-ns/ { print $2 }' <<< "$out")
  walls+=("$(( (shown - start) / 1000 ))")
  mains+=("$(awk '/^main-to-first-frame-ms/ { print $2 }' <<< "$out")")
done
wall=$(printf '%s\n' "${walls[@]}" | median)
main=$(printf '%s\n' "${mains[@]}" | median)
echo "Start-up to the first frame, median of $runs runs (video: $SDL_VIDEODRIVER, audio: $SDL_AUDIODRIVER):"
awk -v us="$wall" -v main="$main" 'BEGIN {
  printf "  from starting the program %8.1f ms  (%.1f x a 60 Hz refresh)\n", us / 1000, us / 1000 / (1000 / 60)
  printf "  from the start of main    %8.1f ms\n", main }'
echo "  every run (ms from starting the program): $(printf '%s\n' "${walls[@]}" | awk '{ printf "%.1f ", $1 / 1000 }')"

[ "${PARVOX_STARTUP_COUNT:-yes}" = no ] && exit 0
if ! command -v valgrind > /dev/null 2>&1; then
  echo "valgrind is not installed: no instruction count."
  exit 0
fi
(cd "$work" && valgrind --tool=callgrind --callgrind-out-file="$work/callgrind.out" "$program" > /dev/null 2> "$work/valgrind.log")
count=$(awk '/^(summary|totals):/ { print $2; exit }' "$work/callgrind.out")
awk -v count="$count" 'BEGIN { printf "  instructions to the first frame (callgrind) %14d  (%.2f G)\n", count, count / 1e9 }'
if [ -n "${PARVOX_STARTUP_PROFILE:-}" ]; then
  cp "$work/callgrind.out" "$PARVOX_STARTUP_PROFILE"
  echo "  profile: $PARVOX_STARTUP_PROFILE (callgrind_annotate --inclusive=yes FILE)"
fi
