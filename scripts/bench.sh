#!/usr/bin/env bash
# Builds a Release build folder and runs every benchmark of bench/: first the frame benchmarks
# (BM_Frame*), printed beside the floor, BM_FrameFloor: one empty frame's copy, texture upload and
# present; then the others (the main loop's cost and cadence on three screens, the display work), with
# their counters.
#
#   scripts/bench.sh [--build-dir DIR] [--callgrind] [--sound RUNS] [--startup RUNS] [--smoke]
#
# --build-dir DIR  build folder, under the project root unless absolute (default: build, or
#                  $PARVOX_BENCH_BUILD)
# --callgrind      also run each frame once under callgrind and print its instruction count and
#                  ratio to the floor's count (repeatable on a busy machine); the profiles stay in
#                  DIR/callgrind/ for callgrind_annotate
# --sound RUNS     instead, walk the game RUNS times on a private PulseAudio server and print the
#                  median of each screen change's longest frame gap, time from the change to the refresh
#                  that shows it and key-to-first-frame time (as ratios to the 10 ms update step), the
#                  most refreshes a change missed in any walk, and the median of each sound's delay;
#                  then once the server killed under the game: the time from its return to the first
#                  recorded sample, and the longest frame gap while the output was missing
# --startup RUNS   instead, start the game RUNS times on SDL's dummy drivers (unless SDL_VIDEODRIVER and
#                  SDL_AUDIODRIVER say otherwise) and print the median time from starting the program to its
#                  first presented frame, then its instruction count up to that frame under callgrind (once,
#                  when valgrind is installed); then the start-up's and the screen changes' benchmarks, the
#                  old way beside the new (BM_StartupLoadSounds, BM_ScreenChange*), with their ratios
# --smoke          build nothing and run each benchmark briefly: the test command's check that every
#                  benchmark still runs and every table is printed (its figures mean nothing)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=${PARVOX_BENCH_BUILD:-build}
callgrind=no
sound_runs=
startup_runs=
smoke=no
while [ $# -gt 0 ]; do
  case "$1" in
    --build-dir) dir=$2; shift 2 ;;
    --callgrind) callgrind=yes; shift ;;
    --sound) sound_runs=$2; shift 2 ;;
    --startup) startup_runs=$2; shift 2 ;;
    --smoke) smoke=yes; shift ;;
    -h|--help) sed -n '2,26p' "$0"; exit 0 ;;
    *) echo "Unknown option: $1 (see --help)" >&2; exit 2 ;;
  esac
done
case "$dir" in
  /*) build=$dir ;;
  *) build=$root/$dir ;;
esac

if [ -n "$startup_runs" ]; then
  "$root/scripts/build.sh" "$build" --target parvox_first_frame --target parvox_bench -DCMAKE_BUILD_TYPE=Release \
    -DPARVOX_BUILD_BENCH=ON
  "$root/scripts/startup_time.sh" "$build/bench/parvox_first_frame" "$build/run" "$startup_runs"
  # The old way beside the new, in one run: each pair's first case is the old way, its second the new.
  pairs="$build/bench-startup.csv"
  "$build/bench/parvox_bench" --benchmark_filter='^BM_(StartupLoadSounds|ScreenChange)' \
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

[ "$smoke" = yes ] || "$root/scripts/build.sh" "$build" -DCMAKE_BUILD_TYPE=Release -DPARVOX_BUILD_BENCH=ON
if [ -n "$sound_runs" ]; then
  "$root/tests/audio/real_server_walk.sh" "$build/tests/audio" "$build/run" "$sound_runs"
  echo
  echo "--- the sound's return after a killed server (one walk)"
  exec "$root/tests/audio/server_return_walk.sh" "$build/tests/audio" "$build/run"
fi
bench="$build/bench/parvox_bench"
if [ ! -x "$bench" ]; then
  echo "No benchmark program was built: is Google Benchmark (libbenchmark-dev) installed?" >&2
  exit 1
fi
brief=()
[ "$smoke" = yes ] && brief=(--benchmark_min_time=0)

# The frames in a table file of their own: Google Benchmark's table needs the same counters in every
# row, and only the loop benchmarks have counters.
results="$build/bench-results.csv"
log="$build/bench-log.txt"
"$bench" --benchmark_filter='^BM_Frame' --benchmark_out="$results" --benchmark_out_format=csv "${brief[@]}" | tee "$log"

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

# The loop benchmarks: cpu_per_wall is the share of one core the game takes; steps_per_s against
# the 100 steps a second of the 10 ms update step is the cadence the loop keeps.
echo
echo "The other benchmarks, with their counters:"
"$bench" --benchmark_filter='-^BM_Frame' "${brief[@]}" | tee -a "$log"
# A benchmark that cannot run (no game data, say) reports an error but leaves the program's status at 0.
if grep -q 'ERROR OCCURRED' "$log"; then
  echo "Some benchmarks could not run (see ERROR OCCURRED above)." >&2
  exit 1
fi

[ "$callgrind" = yes ] || exit 0
if ! command -v valgrind >/dev/null 2>&1; then
  echo "valgrind is not installed: no instruction counts." >&2
  exit 1
fi

# Only parvoxBenchFrame is collected: the frames themselves, not the screens' set-up. Each benchmark
# runs a single iteration (minimum time 0), so the count is one frame's.
profiles="$build/callgrind"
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
