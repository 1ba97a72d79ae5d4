#!/usr/bin/env bash
# Builds a Release build folder and runs every benchmark of bench/, then prints each frame benchmark
# (BM_Frame*) beside the floor, BM_FrameFloor: one empty frame's copy, texture upload and present.
#
#   scripts/bench.sh [--build-dir DIR] [--callgrind] [--sound RUNS] [--startup RUNS]
#
# --build-dir DIR  build folder under the project root (default: build, or $PARVOX_BENCH_BUILD)
# --callgrind      also run each frame once under callgrind and print its instruction count and
#                  ratio to the floor's count (repeatable on a busy machine); the profiles stay in
#                  DIR/callgrind/ for callgrind_annotate
# --sound RUNS     instead, walk the game RUNS times on a private PulseAudio server and print the
#                  median of each screen change's longest frame gap and key-to-first-frame time (as
#                  ratios to the 10 ms update step) and of each sound's delay in the recording
# --startup RUNS   instead, start the game RUNS times on SDL's dummy drivers (unless SDL_VIDEODRIVER and
#                  SDL_AUDIODRIVER say otherwise) and print the median time from starting the program to its
#                  first presented frame, then its instruction count up to that frame under callgrind (once,
#                  when valgrind is installed); then the start-up's and the screen changes' benchmarks, the
#                  old way beside the new (BM_StartupLoadSounds, BM_ScreenChange*), with their ratios
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=${PARVOX_BENCH_BUILD:-build}
callgrind=no
sound_runs=
startup_runs=
while [ $# -gt 0 ]; do
  case "$1" in
    --build-dir) dir=$2; shift 2 ;;
    --callgrind) callgrind=yes; shift ;;
    --sound) sound_runs=$2; shift 2 ;;
    --startup) startup_runs=$2; shift 2 ;;
    -h|--help) sed -n '2,20p' "$0"; exit 0 ;;
    *) echo "Unknown option: $1 (see --help)" >&2; exit 2 ;;
  esac
done

if [ -n "$startup_runs" ]; then
  "$root/scripts/build.sh" "$dir" --target parvox_first_frame --target parvox_bench -DCMAKE_BUILD_TYPE=Release \
    -DPARVOX_BUILD_BENCH=ON
  "$root/scripts/startup_time.sh" "$root/$dir/bench/parvox_first_frame" "$root/$dir/run" "$startup_runs"
  # The old way beside the new, in one run: each pair's first case is the old way, its second the new.
  pairs="$root/$dir/bench-startup.csv"
  "$root/$dir/bench/parvox_bench" --benchmark_filter='^BM_(StartupLoadSounds|ScreenChange)' \
    --benchmark_out="$pairs" --benchmark_out_format=csv > /dev/null
  echo
  echo "The old way against the new (CPU time, one run):"
  awk -F, '
    /^"BM_(StartupLoadSounds|ScreenChange)/ {
      name = $1; gsub(/"/, "", name); split(name, part, "/")
      unit = $5; gsub(/"/, "", unit)
      scale = (unit == "ns") ? 0.000001 : (unit == "us") ? 0.001 : (unit == "s") ? 1000 : 1
      if (!(part[1] in old)) { old[part[1]] = $4 * scale; oldCase[part[1]] = part[2]; order[++n] = part[1] }
      else { now[part[1]] = $4 * scale; nowCase[part[1]] = part[2] }
    }
    END {
      for (i = 1; i <= n; i++) {
        b = order[i]
        printf "  %-28s %9.2f ms (/%s) -> %8.2f ms (/%s)  %6.1f x faster\n", b, old[b], oldCase[b], now[b], nowCase[b],
          (now[b] > 0 ? old[b] / now[b] : 0)
      }
    }' "$pairs"
  exit 0
fi

"$root/scripts/build.sh" "$dir" -DCMAKE_BUILD_TYPE=Release -DPARVOX_BUILD_BENCH=ON
if [ -n "$sound_runs" ]; then
  exec "$root/tests/audio/real_server_walk.sh" "$root/$dir/tests/audio" "$root/$dir/run" "$sound_runs"
fi
bench="$root/$dir/bench/parvox_bench"
if [ ! -x "$bench" ]; then
  echo "No benchmark program was built: is Google Benchmark (libbenchmark-dev) installed?" >&2
  exit 1
fi

results="$root/$dir/bench-results.csv"
"$bench" --benchmark_out="$results" --benchmark_out_format=csv

# Frame, CPU time and ratio to the floor's CPU time, all from the run above.
echo
echo "Frames against the floor (CPU time, one run):"
awk -F, '
  /^"BM_Frame/ {
    name = $1; gsub(/"/, "", name)
    unit = $5; gsub(/"/, "", unit)
    scale = (unit == "ns") ? 0.001 : (unit == "ms") ? 1000 : (unit == "s") ? 1000000 : 1
    time[name] = $4 * scale; order[++n] = name
  }
  END {
    floor = time["BM_FrameFloor"]
    if (floor <= 0) { print "  no BM_FrameFloor figure"; exit 1 }
    for (i = 1; i <= n; i++)
      printf "  %-22s %10.1f us  %6.2f x floor\n", order[i], time[order[i]], time[order[i]] / floor
  }' "$results"

[ "$callgrind" = yes ] || exit 0
if ! command -v valgrind >/dev/null 2>&1; then
  echo "valgrind is not installed: no instruction counts." >&2
  exit 1
fi

# Only parvoxBenchFrame is collected: the frames themselves, not the screens' set-up. Each benchmark
# runs a single iteration (minimum time 0), so the count is one frame's.
profiles="$root/$dir/callgrind"
mkdir -p "$profiles"
frames=$(awk -F, '/^"BM_Frame/ { name = $1; gsub(/"/, "", name); print name }' "$results")
echo
echo "Frames against the floor (instructions, callgrind):"
declare -A counts
for frame in $frames; do
  out="$profiles/$frame.out"
  valgrind --tool=callgrind --callgrind-out-file="$out" --collect-atstart=no \
    --toggle-collect='parvoxBenchFrame*' \
    "$bench" --benchmark_filter="^$frame\$" --benchmark_min_time=0 >/dev/null 2>&1
  counts[$frame]=$(awk '/^(summary|totals):/ { print $2; exit }' "$out")
done
floor=${counts[BM_FrameFloor]:-0}
for frame in $frames; do
  awk -v name="$frame" -v count="${counts[$frame]}" -v floor="$floor" \
    'BEGIN { printf "  %-22s %12d Ir  %6.2f x floor\n", name, count, (floor > 0 ? count / floor : 0) }'
done
echo "Profiles: $profiles (callgrind_annotate --inclusive=yes FILE)"
