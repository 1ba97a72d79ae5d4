#!/usr/bin/env bash
# Installs what the game needs, builds the game and its data (no tests, no benchmarks) and starts
# it from its run folder. The build folder is the one the tests use too, so the game's code is
# compiled once for both.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh" packages.txt
"$root/scripts/build.sh" build --target parvox -DCMAKE_BUILD_TYPE=Release \
  -DPARVOX_BUILD_TESTS=OFF -DPARVOX_BUILD_BENCH=OFF
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${SDL_VIDEODRIVER:-}" ]; then
  echo "The game is built in build/run/, but no graphical display was found to play it on" >&2
  echo "(neither DISPLAY nor WAYLAND_DISPLAY is set): run this from a desktop session." >&2
  exit 1
fi
cd "$root/build/run"
exec ./parvox
