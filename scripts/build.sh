#!/usr/bin/env bash
# Configures and builds one build folder:
#   scripts/build.sh DIR [--target NAME]... [cmake options...]
# DIR is under the project root unless it is absolute.
# Without --target every target is built. Compiles through ccache when it is installed; run
# through sudo, gives the folder back to the user who ran sudo.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=${1:-build}
shift || true
# A relative folder is under the project root, wherever the script is run from.
case "$dir" in
  /*) ;;
  *) dir=$root/$dir ;;
esac
targets=()
while [ $# -gt 0 ] && [ "$1" = --target ]; do
  targets+=(--target "$2")
  shift 2
done

launcher=()
if command -v ccache >/dev/null 2>&1; then
  [ -n "${CMAKE_CXX_COMPILER_LAUNCHER:-}" ] || launcher+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  [ -n "${CMAKE_C_COMPILER_LAUNCHER:-}" ] || launcher+=(-DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
trap '"$root/scripts/owner.sh" "$dir"' EXIT

cmake -S "$root" -B "$dir" "${launcher[@]}" "$@"
cmake --build "$dir" -j "$(nproc)" "${targets[@]}"
