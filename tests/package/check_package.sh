#!/usr/bin/env bash
# Builds the .deb from a build folder, installs it, plays the installed launcher headless with a
# fresh player folder (its name holds a space) and an existing high-score table, then removes the
# package and checks that it left nothing behind.  Needs root, as apt-get does.
set -euo pipefail
build=$(cd "${1:?usage: check_package.sh BUILD_DIR}" && pwd)
fail() { echo "package check: $*" >&2; exit 1; }
apt_get() { DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 "$@"; }

rm -f "$build"/parvox_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$build"/parvox_*.deb | head -n 1)
[ -f "$deb" ] || fail "no package was made"
echo "package: $(basename "$deb")"
for dep in libsdl2-2.0 libsdl2-image libsdl2-ttf fonts-play; do
  dpkg-deb -f "$deb" Depends | grep -q "$dep" || fail "Depends lacks $dep: $(dpkg-deb -f "$deb" Depends)"
done

apt_get install -y "$deb" >/dev/null
trap 'apt_get remove -y parvox >/dev/null 2>&1 || true' EXIT

desktop-file-validate /usr/share/applications/org.parvox.Parvox.desktop
appstreamcli validate --no-net /usr/share/metainfo/org.parvox.Parvox.metainfo.xml >/dev/null \
  || { appstreamcli validate --no-net /usr/share/metainfo/org.parvox.Parvox.metainfo.xml; fail "metainfo does not validate"; }
[ -f /usr/share/icons/hicolor/64x64/apps/org.parvox.Parvox.png ] || fail "no 64x64 icon"

work=$(mktemp -d "/tmp/parvox player.XXXXXX")
player="$work/data home/parvox"
mkdir -p "$player"
printf 'ABC 1200\nQX 350\n' > "$player/HighScores.txt"
cp "$player/HighScores.txt" "$work/scores.before"

play_once() {
  # A background job of a script starts with SIGINT ignored: give the game the default back.
  SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy XDG_DATA_HOME="$work/data home" env --default-signal=INT \
    /usr/games/parvox >"$work/out" 2>"$work/err" &
  local pid=$!
  sleep 4
  kill -INT "$pid"
  local waited=0
  while kill -0 "$pid" 2>/dev/null && [ "$waited" -lt 20 ]; do sleep 0.5; waited=$((waited + 1)); done
  if kill -0 "$pid" 2>/dev/null; then
    kill -KILL "$pid"
    fail "the game did not end within 10 s of SIGINT"
  fi
  local status=0
  wait "$pid" || status=$?
  [ "$status" -eq 0 ] || { cat "$work/err" >&2; fail "launcher exited with $status"; }
  grep -qx 'Ended normally (output from mydebug() function)' "$work/out" || fail "no closing line"
}

play_once
play_once   # the player's folder exists now: a second start must work the same
for item in images resources "Cornerstone Regular.ttf"; do
  [ -L "$player/$item" ] || fail "$item is not linked into the player's folder"
  [ -e "$player/$item" ] || fail "$item links nowhere"
done
cmp -s "$work/scores.before" "$player/HighScores.txt" || fail "the high-score table was changed"
[ -z "$(find /usr/share/games/parvox /usr/lib/games/parvox -name 'HighScores.txt' -o -name 'SavedGame.txt')" ] \
  || fail "scores or saves were written into the install folder"

apt_get remove -y parvox >/dev/null
trap - EXIT
[ ! -e /usr/share/games/parvox ] || fail "the data folder is still there after removal"
[ -f "$player/HighScores.txt" ] || fail "removal took the player's scores"
rm -rf "$work"
echo "package check: passed"
