#!/usr/bin/env bash
# Parvox in a web browser: installs what the browser build needs, builds SDL and its companions for the
# WebAssembly target once (kept in a cache folder named after their versions), makes the game's data with the
# native data tool, builds the game into build-web/ and serves that folder on 127.0.0.1.
#
#   scripts/web.sh [--build-only] [--port PORT] [--data BUILD]
#
# --data: the pictures, sounds, texts and demo of a native build folder that has them (the browser checks give
# build/, which scripts/test.sh has made), instead of making them in build-web-data/.
#
# PARVOX_WEB_CACHE names the library cache (default: ~/.cache/parvox-web, or $XDG_CACHE_HOME/parvox-web).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
serve=yes
port=8642
data=
while [ $# -gt 0 ]; do
  case "$1" in
    --build-only) serve=no ;;
    --port) port=$2; shift ;;
    --data) data=$(cd "$2" && pwd); shift ;;
    *) echo "web.sh: unknown option '$1'" >&2; exit 2 ;;
  esac
  shift
done

"$root/scripts/setup.sh" packages.txt packages-web.txt

# The libraries come from Debian's source packages, the same versions the desktop game is built with.
sources=(libsdl2 libsdl2-image libsdl2-mixer libsdl2-ttf freetype)
"$root/scripts/debian-sources.sh" "${sources[@]}"
dscs=$(apt-get source --print-uris "${sources[@]}" | grep -o "'[^']*\.dsc'" | sed "s/'//g; s#.*/##" | sort)
key=$( (emcc --version | sed -n 1p; echo "$dscs") | sha256sum | cut -c1-16)
cache_root=${PARVOX_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/parvox-web}
cache="$cache_root/$key"
prefix="$cache/prefix"

# Debian's emscripten tools need acorn from Debian's node modules.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

if [ ! -f "$prefix/.complete" ]; then
  echo "Building the libraries for the browser (once; kept in $cache)"
  rm -rf "$cache"
  "$root/scripts/debian-sources.sh" --into "$cache/src" "${sources[@]}"
  "$root/scripts/web-libraries.sh" "$cache/src" "$cache/build" "$prefix"
  touch "$prefix/.complete"
fi

# The pictures, sounds and texts come from the native data tool, the catalogues from the translations, and the
# demo the menu shows when left alone from the native game, which plays it with its demo pilot.
if [ -z "$data" ]; then
  data="$root/build-web-data"
  "$root/scripts/build.sh" "$data" --target parvox --target parvox_data --target parvox_translations \
    -DCMAKE_BUILD_TYPE=Release -DPARVOX_BUILD_TESTS=OFF -DPARVOX_BUILD_BENCH=OFF > /dev/null
fi
emcmake cmake -S "$root" -B "$root/build-web" -DCMAKE_BUILD_TYPE=Release -DPARVOX_BUILD_TESTS=OFF \
  -DPARVOX_BUILD_BENCH=OFF -DPARVOX_WEB_PREFIX="$prefix" -DPARVOX_WEB_DATA="$data/run"
cmake --build "$root/build-web" -j "$(nproc)" --target parvox
"$root/scripts/owner.sh" "$root/build-web" "$root/build-web-data"

page="$root/build-web/page"
echo "Built the browser game in $page:"
ls -l "$page" | awk 'NR > 1 { printf "  %-12s %9d bytes\n", $NF, $5 }'
[ "$serve" = yes ] || exit 0
echo "Play at http://127.0.0.1:$port/ (Ctrl+C stops the server)"
exec python3 -m http.server --bind 127.0.0.1 --directory "$page" "$port"
