#!/usr/bin/env bash
# Parvox for Windows, cross-built on this machine: installs what the Windows build needs, builds SDL and its
# companions (and GoogleTest, for the tests) for 64-bit Windows once (kept in a cache folder named after the
# compiler's version and their sources), makes the game's data with the native data tool, cross-builds the game
# into build-windows/ and makes the zip and the installer there.
#
#   scripts/windows.sh [--tests] [--bench] [--data BUILD]
#
# --tests: the files layer's and settings' test program too; --bench: the start-up and frame-floor measurements
# (scripts/windows_bench.sh), with Google Benchmark built from Debian's sources into the same cache; --data: the
# pictures, sounds, texts and icons of a native build folder that has them (scripts/test.sh gives its build/),
# instead of making them in build-windows-data/.
#
# PARVOX_WINDOWS_CACHE names the library cache (default: ~/.cache/parvox-windows, or
# $XDG_CACHE_HOME/parvox-windows).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
tests=OFF
bench=OFF
data=
while [ $# -gt 0 ]; do
  case "$1" in
    --tests) tests=ON ;;
    --bench) bench=ON ;;
    --data) data=$(cd "$2" && pwd); shift ;;
    *) echo "windows.sh: unknown option '$1'" >&2; exit 2 ;;
  esac
  shift
done

"$root/scripts/setup.sh" packages.txt packages-windows.txt
toolchain="$root/cmake/WindowsToolchain.cmake"
compiler=x86_64-w64-mingw32-g++-posix

# The libraries come from Debian's source packages, the same versions the desktop game is built with.
sources=(libsdl2 libsdl2-image libsdl2-mixer libsdl2-ttf freetype)
"$root/scripts/debian-sources.sh" "${sources[@]}"
dscs=$(apt-get source --print-uris "${sources[@]}" | grep -o "'[^']*\.dsc'" | sed "s/'//g; s#.*/##" | sort)
gtest=$(dpkg-query -W -f='googletest ${Version}' googletest)
key=$( ("$compiler" --version | sed -n 1p; echo "$dscs"; echo "$gtest") | sha256sum | cut -c1-16)
cache_root=${PARVOX_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/parvox-windows}
cache="$cache_root/$key"
prefix="$cache/prefix"
export PARVOX_WINDOWS_PREFIX="$prefix"

if [ ! -f "$prefix/.complete" ]; then
  echo "Building the libraries for Windows (once; kept in $cache)"
  rm -rf "$cache"
  "$root/scripts/debian-sources.sh" --into "$cache/src" "${sources[@]}"
  "$root/scripts/web-libraries.sh" "$cache/src" "$cache/build" "$prefix" "$toolchain"
  echo "  googletest"
  cmake -S /usr/src/googletest -B "$cache/build/googletest" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_GMOCK=ON > "$cache/build/googletest.log" 2>&1
  { cmake --build "$cache/build/googletest" -j "$(nproc)" && cmake --install "$cache/build/googletest"; } \
    >> "$cache/build/googletest.log" 2>&1 || { tail -n 30 "$cache/build/googletest.log" >&2; exit 1; }
  touch "$prefix/.complete"
  # Only the installed libraries are kept: the sources and the build folders come to ten times as much.
  rm -rf "$cache/src" "$cache/build"
fi

# Google Benchmark only for the measurements, once, beside the libraries.
if [ "$bench" = ON ]; then
  marker="$prefix/.complete-$(apt-get source --print-uris benchmark | grep -o "benchmark_[^']*\.dsc")"
  if [ ! -f "$marker" ]; then
    echo "Building Google Benchmark for Windows (once; kept in $cache)"
    mkdir -p "$cache/build"
    "$root/scripts/debian-sources.sh" --into "$cache/src" benchmark
    log="$cache/build/benchmark.log"
    { cmake -S "$(find "$cache/src" -maxdepth 1 -type d -name 'benchmark-[0-9]*' | head -n 1)" \
        -B "$cache/build/benchmark" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$prefix" -DBENCHMARK_ENABLE_TESTING=OFF -DBENCHMARK_ENABLE_GTEST_TESTS=OFF \
        -DBENCHMARK_ENABLE_WERROR=OFF &&
      cmake --build "$cache/build/benchmark" -j "$(nproc)" && cmake --install "$cache/build/benchmark"; } \
      > "$log" 2>&1 || { tail -n 30 "$log" >&2; exit 1; }
    touch "$marker"
    rm -rf "$cache/src" "$cache/build"
  fi
fi

# The pictures, sounds, texts and icons come from the native data tool, the demo from the native game.
if [ -z "$data" ]; then
  data="$root/build-windows-data"
  "$root/scripts/build.sh" "$data" --target parvox --target parvox_data --target parvox_icons --target parvox_translations \
    -DCMAKE_BUILD_TYPE=Release -DPARVOX_BUILD_TESTS=OFF -DPARVOX_BUILD_BENCH=OFF > /dev/null
fi
launcher=()
if command -v ccache > /dev/null 2>&1; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
cmake -S "$root" -B "$root/build-windows" -DCMAKE_TOOLCHAIN_FILE="$toolchain" "${launcher[@]}" \
  -DCMAKE_BUILD_TYPE=Release -DPARVOX_BUILD_TESTS="$tests" -DPARVOX_BUILD_BENCH="$bench" \
  -DPARVOX_WINDOWS_DATA="$data" > /dev/null
cmake --build "$root/build-windows" -j "$(nproc)"

# The zip holds the folder a player unpacks anywhere; the installer puts the same into Program Files.
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$root/build-windows/CMakeCache.txt")
name="Parvox-$version"
stage="$root/build-windows/$name"
rm -rf "$stage" "$root/build-windows/$name-windows-x64.zip"
cmake --install "$root/build-windows" --prefix "$stage" > /dev/null
x86_64-w64-mingw32-strip "$stage/Parvox.exe"
(cd "$root/build-windows" && zip -q -r -X "$name-windows-x64.zip" "$name")
makensis -V2 -DVERSION="$version" -DSTAGE="$stage" -DOUTFILE="$root/build-windows/$name-setup.exe" \
  "$root/packaging/windows/parvox.nsi"
"$root/scripts/owner.sh" "$root/build-windows" "$root/build-windows-data"
echo "Built the Windows game in $root/build-windows:"
for made in "$name-windows-x64.zip" "$name-setup.exe"; do
  printf '  %-28s %9d bytes\n' "$made" "$(stat -c %s "$root/build-windows/$made")"
done
