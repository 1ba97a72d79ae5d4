#!/usr/bin/env bash
# The Windows build under Wine against the Linux build, measured in one run on this machine: the start-up to the
# first frame (scripts/startup_time.sh on SDL's dummy drivers, the median of RUNS starts each) and the frame floor
# (BM_FrameFloor: one empty frame's background copy, upload and present), each with its ratio. Wine runs in a
# throwaway prefix whose server is kept running across the starts, as a player's session keeps it.
#
#   scripts/windows_bench.sh [RUNS]
#
# Needs build/ (the Release build with the benchmarks, scripts/test.sh makes it) and build-windows/ made by
# scripts/windows.sh --bench.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-5}
linux_first="$root/build/bench/parvox_first_frame"
linux_bench="$root/build/bench/parvox_bench"
windows_first="$root/build-windows/bench/parvox_first_frame.exe"
windows_bench="$root/build-windows/bench/parvox_bench.exe"
for program in "$linux_first" "$linux_bench" "$windows_first" "$windows_bench"; do
  [ -f "$program" ] || { echo "windows_bench.sh: no $program (see the script's head)" >&2; exit 1; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/parvox-wine-bench.XXXXXX")
export WINEPREFIX="$work/prefix" WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
trap 'wineserver -k 2> /dev/null; rm -rf "$work"' EXIT
wine wineboot --init > /dev/null 2>&1
wineserver -w
wineserver -p

# startup_time.sh starts a program without arguments: the Windows one through a launcher of its own, which takes
# the carriage returns off its lines.
cat > "$work/parvox_first_frame" << LAUNCHER
#!/bin/sh
wine "$windows_first" | tr -d '\r'
LAUNCHER
chmod +x "$work/parvox_first_frame"

first_frame() { awk '/from starting the program/ { print $5 }'; }
echo "Linux:"
linux=$(PARVOX_STARTUP_COUNT=no "$root/scripts/startup_time.sh" "$linux_first" "$root/build/run" "$runs" | tee /dev/stderr)
echo "Windows under Wine:"
windows=$(PARVOX_STARTUP_COUNT=no "$root/scripts/startup_time.sh" "$work/parvox_first_frame" "$root/build-windows/run" \
  "$runs" | tee /dev/stderr)

# The floor's CPU time in microseconds, from Google Benchmark's table.
floor() { awk '$1 == "BM_FrameFloor" { print $4 }'; }
linux_floor=$("$linux_bench" --benchmark_filter='^BM_FrameFloor$' 2> /dev/null | floor)
windows_floor=$(wine "$windows_bench" --benchmark_filter='^BM_FrameFloor$' 2> /dev/null | tr -d '\r' | floor)

awk -v lf="$(first_frame <<< "$linux")" -v wf="$(first_frame <<< "$windows")" -v lo="$linux_floor" \
  -v wo="$windows_floor" 'BEGIN {
  printf "Windows under Wine against Linux, one run:\n"
  printf "  start-up to the first frame  %8.1f ms against %8.1f ms  (%.2f x)\n", wf, lf, wf / lf
  printf "  frame floor (CPU)            %8.1f us against %8.1f us  (%.2f x; %.1f%% and %.1f%% of the 10 ms step)\n",
         wo, lo, wo / lo, wo / 100, lo / 100 }'
