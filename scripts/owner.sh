#!/usr/bin/env bash
# Gives folders made by a script run through sudo back to the user who ran sudo, so that the same
# user can rebuild them later without root: scripts/owner.sh DIR...
# The compiler cache goes back too when it lies in that user's home (sudo may keep HOME).
# Does nothing for a normal user or a plain root login.
set -euo pipefail
[ "$(id -u)" -eq 0 ] || exit 0
[ -n "${SUDO_UID:-}" ] && [ "$SUDO_UID" != 0 ] || exit 0
owner="$SUDO_UID:${SUDO_GID:-$SUDO_UID}"
home=$(getent passwd "$SUDO_UID" | cut -d: -f6)

dirs=("$@")
if command -v ccache >/dev/null 2>&1; then
  cache=$(ccache -k cache_dir 2>/dev/null || true)
  case "$cache" in
    "$home"/*) dirs+=("$cache") ;;
  esac
fi
for dir in "${dirs[@]}"; do
  if [ -e "$dir" ]; then chown -R "$owner" "$dir"; fi
done
