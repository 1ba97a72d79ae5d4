#!/usr/bin/env bash
# Builds SDL, FreeType, SDL_image, SDL_mixer and SDL_ttf from Debian's sources for the WebAssembly target, as
# static libraries with only what the game uses: no threads, PNG pictures through SDL_image's own reader, WAV
# sounds, TrueType text without shaping. Given a CMake toolchain file, the same libraries for that target
# instead (scripts/windows.sh: Windows), with SDL's threads, which its sound needs there.
#
#   scripts/web-libraries.sh SOURCES BUILD PREFIX [TOOLCHAIN]
set -euo pipefail
src=$1
build=$2
prefix=$3
jobs=$(nproc)
configure=(emcmake cmake)
sdl_threads=OFF
if [ $# -ge 4 ]; then
  configure=(cmake "-DCMAKE_TOOLCHAIN_FILE=$4")
  sdl_threads=ON
fi

one() {
  local name=$1
  shift
  local dir
  dir=$(find "$src" -maxdepth 1 -type d -name "$name-[0-9]*" | head -n 1)
  [ -n "$dir" ] || { echo "web-libraries.sh: no $name sources in $src" >&2; exit 1; }
  echo "  $(basename "$dir")"
  "${configure[@]}" -S "$dir" -B "$build/$name" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF "$@" \
    > "$build/$name.log" 2>&1 || { tail -n 30 "$build/$name.log" >&2; exit 1; }
  { cmake --build "$build/$name" -j "$jobs" && cmake --install "$build/$name"; } >> "$build/$name.log" 2>&1 ||
    { tail -n 30 "$build/$name.log" >&2; exit 1; }
}

mkdir -p "$build" "$prefix"
one SDL2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=$sdl_threads
one freetype -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON \
  -DFT_DISABLE_BROTLI=ON
one SDL2_image -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_DEPS_SHARED=OFF \
  -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_JPG=OFF \
  -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF \
  -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_XCF=OFF \
  -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_PNG_SAVE=OFF
one SDL2_mixer -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
  -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_MP3=OFF \
  -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVE=ON
one SDL2_ttf -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF
