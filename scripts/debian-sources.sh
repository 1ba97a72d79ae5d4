#!/usr/bin/env bash
# Makes sure apt can fetch Debian's source packages of the given names: when it cannot, a deb-src entry is added
# beside each of the system's own binary entries and the lists are read again.
#
#   scripts/debian-sources.sh SOURCE...
set -euo pipefail
apt-get source --print-uris "$@" > /dev/null 2>&1 && exit 0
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
