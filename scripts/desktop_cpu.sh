#!/usr/bin/env bash
# What the game costs on a desktop: runs the built game on a private X server (Xvfb), on the menu and then in
# level play (xdotool presses Enter twice), and prints the CPU time per second of wall time of the game and of
# the X server (1.0 = one whole core). Each screen is measured twice in one run: once with the renderer SDL picks
# first forced (on a machine without a graphics card that is OpenGL drawn by the processor), once as the game
# chooses.
#
#   scripts/desktop_cpu.sh RUN_DIR [SECONDS]
set -euo pipefail
run_dir=$(cd "$1" && pwd)
seconds=${2:-5}
for tool in Xvfb xdotool; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "$tool is not installed (Debian packages xvfb and xdotool)." >&2
    exit 1
  fi
done

display=
for n in $(seq 70 99); do
  if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then display=":$n"; break; fi
done
[ -n "$display" ] || { echo "No free X display number." >&2; exit 1; }
Xvfb "$display" -screen 0 1366x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
game_pid=
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
  kill "$xvfb_pid" 2>/dev/null || true
}
trap cleanup EXIT
sleep 1

ticks_per_second=$(getconf CLK_TCK)
# User and system CPU ticks of a process, all its threads together.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

# CPU per wall second of the game and of the X server over the next $seconds.
measure() {
  local game_before xvfb_before start end
  game_before=$(cpu_ticks "$game_pid")
  xvfb_before=$(cpu_ticks "$xvfb_pid")
  start=$(date +%s.%N)
  sleep "$seconds"
  end=$(date +%s.%N)
  awk -v g="$(( $(cpu_ticks "$game_pid") - game_before ))" -v x="$(( $(cpu_ticks "$xvfb_pid") - xvfb_before ))" \
      -v hz="$ticks_per_second" -v wall="$(echo "$end - $start" | bc -l)" \
      'BEGIN { printf "%.3f %.3f", g / hz / wall, x / hz / wall }'
}

printf "%-26s %-12s %12s %12s\n" "renderer" "screen" "game CPU" "X server CPU"
for choice in forced game; do
  if [ "$choice" = forced ]; then label="opengl (forced)"; renderer=opengl; else label="the game's choice"; renderer=; fi
  (cd "$run_dir" && exec env DISPLAY="$display" SDL_AUDIODRIVER=dummy ${renderer:+SDL_RENDER_DRIVER=$renderer} \
    ./parvox >/dev/null 2>&1) &
  game_pid=$!
  sleep 3
  read -r game xserver <<< "$(measure)"
  printf "%-26s %-12s %12s %12s\n" "$label" menu "$game" "$xserver"
  window=$(DISPLAY="$display" xdotool search --class parvox | head -1)
  DISPLAY="$display" xdotool key --window "$window" Return
  sleep 5
  DISPLAY="$display" xdotool key --window "$window" Return
  sleep 2
  read -r game xserver <<< "$(measure)"
  printf "%-26s %-12s %12s %12s\n" "$label" "level play" "$game" "$xserver"
  kill "$game_pid" 2>/dev/null || true
  wait "$game_pid" 2>/dev/null || true
  game_pid=
done
