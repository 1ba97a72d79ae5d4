#!/usr/bin/env bash
# Makes sure apt can fetch Debian's source packages of the given names: when it cannot, a deb-src entry is added
# beside each of the system's own binary entries and the lists are read again. With --into, the packages'
# upstream sources are then fetched and unpacked into that folder (one folder a package, named as upstream names
# it, e.g. SDL2-2.26.5).
#
#   scripts/debian-sources.sh [--into FOLDER] SOURCE...
set -euo pipefail
into=
if [ "${1:-}" = --into ]; then
  into=$2
  shift 2
fi
if ! apt-get source --print-uris "$@" > /dev/null 2>&1; then
  as_root=()
  [ "$(id -u)" -eq 0 ] || as_root=(sudo)
  echo "Adding Debian's source package entries beside the binary ones"
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources |
      "${as_root[@]}" tee /etc/apt/sources.list.d/parvox-web-src.sources > /dev/null
  else
    grep '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' |
      "${as_root[@]}" tee /etc/apt/sources.list.d/parvox-web-src.list > /dev/null
  fi
  "${as_root[@]}" apt-get -o DPkg::Lock::Timeout=600 update
fi
[ -n "$into" ] || exit 0

mkdir -p "$into"
(cd "$into" && apt-get source -q --download-only "$@" > /dev/null)
for tarball in "$into"/*.orig.tar.*; do
  # The signatures, and FreeType's second tarball of demonstration programs, are not sources to build.
  case "$tarball" in *.asc|*-ft2*) continue ;; esac
  tar -xf "$tarball" -C "$into"
done
