#!/usr/bin/env bash
# Builds the .deb from a build folder and checks it as Debian would (lintian, its documents, the
# hardened and stripped game), then plays the installed launcher headless: --help, --version, no
# display, fresh and existing player folders (their names hold a space), a read-only folder and a
# relative XDG_DATA_HOME.
#   check_package.sh BUILD_DIR
# Run as root on a machine without Parvox, the package is installed with apt-get and removed again
# (and must leave the player's files). Otherwise (a normal user, or a Parvox already installed that
# must stay as it is) the package is unpacked into a throwaway folder and played from there.
set -euo pipefail
build=$(cd "${1:?usage: check_package.sh BUILD_DIR}" && pwd)
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
fail() { echo "package check: $*" >&2; exit 1; }
apt_get() { DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 "$@"; }

work=$(mktemp -d "/tmp/parvox package.XXXXXX")
installed_here=no
cleanup() {
  if [ "$installed_here" = yes ]; then apt_get remove -y parvox >/dev/null 2>&1 || true; fi
  chmod -R u+w "$work" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
[ -n "$version" ] || fail "no project version in $build/CMakeCache.txt"

# The package goes to the throwaway folder: the build folder keeps its owner and its contents.
(cd "$build" && cpack -G DEB -B "$work/cpack" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log" >&2; fail "cpack failed"; }
deb=$(ls "$work"/cpack/parvox_*.deb | head -n 1)
[ -f "$deb" ] || fail "no package was made"
echo "package: $(basename "$deb")"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "package version $(dpkg-deb -f "$deb" Version), project $version"
for dep in libsdl2-2.0 libsdl2-image libsdl2-ttf fonts-play; do
  grep -q "$dep" <<<"$(dpkg-deb -f "$deb" Depends)" || fail "Depends lacks $dep: $(dpkg-deb -f "$deb" Depends)"
done
[ "$(dpkg-deb -f "$deb" Description | wc -l)" -gt 3 ] || fail "the description has no long part"

# lintian: no error and no warning; every override carries its reason in a comment.
lintian --fail-on error,warning "$deb" >"$work/lintian" 2>&1 \
  || { cat "$work/lintian" >&2; fail "lintian reports errors or warnings"; }
grep -E '^[EW]:' "$work/lintian" && fail "lintian reports errors or warnings"

# The files as packaged.
unpacked="$work/unpacked"
dpkg-deb -x "$deb" "$unpacked"
overrides="$unpacked/usr/share/lintian/overrides/parvox"
awk '/^#/ { reason = 1; next } /^[^[:space:]]/ { if (!reason) bad = 1 } /^$/ { reason = 0 } END { exit bad }' \
  "$overrides" || fail "a lintian override has no comment giving its reason"
docs="$unpacked/usr/share/doc/parvox"
grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' "$docs/copyright" \
  || fail "the copyright file is not machine-readable"
for licence in Expat OFL-1.1; do
  grep -q "^License: $licence\$" "$docs/copyright" || fail "the copyright file lacks the $licence licence text"
done
grep -q "$(sed -n 's/^\(Permission is hereby granted.*\)/ \1/p' "$source_dir/LICENSE")" "$docs/copyright" \
  || fail "the copyright file does not carry the project's LICENSE"
grep -q "^parvox ($version) " <<<"$(zcat "$docs/changelog.gz")" || fail "the changelog does not start with $version"
man_page="$unpacked/usr/share/man/man6/parvox.6.gz"
man_warnings=$(MANWIDTH=80 man --warnings -l "$man_page" 2>&1 >"$work/man.txt")
[ -z "$man_warnings" ] || fail "the manual page has faults: $man_warnings"
for heading in NAME SYNOPSIS DESCRIPTION KEYS FILES; do
  grep -q "^$heading" "$work/man.txt" || fail "the manual page lacks $heading"
done
grep -q 'HighScores.txt' "$work/man.txt" && grep -q 'SavedGame.txt' "$work/man.txt" \
  || fail "the manual page does not say where scores and saves live"
grep -q "release version=\"$version\"" "$unpacked/usr/share/metainfo/org.parvox.Parvox.metainfo.xml" \
  || fail "the AppStream release is not $version"
desktop-file-validate "$unpacked/usr/share/applications/org.parvox.Parvox.desktop"
appstreamcli validate --no-net "$unpacked/usr/share/metainfo/org.parvox.Parvox.metainfo.xml" >/dev/null \
  || { appstreamcli validate --no-net "$unpacked/usr/share/metainfo/org.parvox.Parvox.metainfo.xml"; fail "metainfo does not validate"; }
[ -f "$unpacked/usr/share/icons/hicolor/64x64/apps/org.parvox.Parvox.png" ] || fail "no 64x64 icon"
# The translations where gettext looks for them, each a catalogue that speaks its language, and the launcher
# pointing the game at them.
for language in fr de es; do
  catalogue="$unpacked/usr/share/locale/$language/LC_MESSAGES/parvox.mo"
  [ -f "$catalogue" ] || fail "no $language catalogue"
  grep -q "Language: $language" <<<"$(msgunfmt "$catalogue" 2>&1)" || fail "the $language catalogue does not read back"
  [ -f "$unpacked/usr/share/games/parvox/resources/Instructions.$language.txt" ] || fail "no $language instructions"
done
grep -q -- '--locale-dir "$prefix/share/locale"' "$unpacked/usr/games/parvox" || fail "the launcher does not name the catalogues"
game="$unpacked/usr/lib/games/parvox/parvox"
# (Outputs are read whole: grep -q stopping early would fail the pipe under pipefail.)
syms=$(readelf -W --dyn-syms "$game")
grep -q ', stripped' <<<"$(file "$game")" || fail "the game is not stripped"
grep -q 'BIND_NOW' <<<"$(readelf -d "$game")" || fail "the game is not linked with -z now"
grep -q 'GNU_RELRO' <<<"$(readelf -lW "$game")" || fail "the game has no read-only relocations"
grep -q 'DYN' <<<"$(readelf -hW "$game")" || fail "the game is not position-independent"
grep -q '__stack_chk_fail' <<<"$syms" || fail "the game has no stack protector"
grep -q '_chk@' <<<"$syms" || fail "the game has no fortified calls"
for link in "$unpacked"/usr/share/games/parvox/Cornerstone*; do
  case "$(readlink "$link")" in /*) fail "$(basename "$link") is an absolute link" ;; esac
done

# Where to play it from.
if [ "$(id -u)" -ne 0 ]; then
  reason="not root: apt-get needs root"
elif grep -q 'install ok installed' <<<"$(dpkg-query -W -f='${Status}' parvox 2>/dev/null)"; then
  reason="Parvox $(dpkg-query -W -f='${Version}' parvox) is installed on this machine and stays as it is"
else
  reason=""
fi
if [ -z "$reason" ]; then
  apt_get install -y "$deb" >/dev/null
  installed_here=yes
  prefix=/usr
else
  echo "package check: playing from a throwaway folder, not installing ($reason)"
  prefix="$unpacked/usr"
  # The font package's files, which an installed package finds through its dependency: each link
  # of the data folder resolves inside the throwaway folder to a link to the system's file.
  for link in "$unpacked"/usr/share/games/parvox/Cornerstone*; do
    system_file=$(realpath -m "/usr/share/games/parvox/$(readlink "$link")")
    mkdir -p "$unpacked$(dirname "$system_file")"
    ln -sfn "$system_file" "$unpacked$system_file"
  done
fi
launcher="$prefix/games/parvox"
[ -x "$launcher" ] || fail "no launcher at $launcher"

# Options and the display check answer without starting the game or making any folder.
quiet_env=(timeout 60 env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER XDG_DATA_HOME="$work/untouched")
status=0
"${quiet_env[@]}" "$launcher" --help >"$work/out" 2>&1 || status=$?
[ "$status" -eq 0 ] || fail "--help exited with $status"
for text in 'Usage: parvox' 'Space' 'Esc' "$work/untouched/parvox/HighScores.txt" 'SavedGame.txt'; do
  grep -qF "$text" "$work/out" || fail "--help does not mention $text"
done
status=0
"${quiet_env[@]}" "$launcher" --version >"$work/out" 2>&1 || status=$?
[ "$status" -eq 0 ] || fail "--version exited with $status"
[ "$(cat "$work/out")" = "parvox $version" ] || fail "--version says '$(cat "$work/out")', the project is $version"
status=0
"${quiet_env[@]}" "$launcher" >"$work/out" 2>&1 || status=$?
[ "$status" -eq 1 ] || fail "without a display the launcher exited with $status, not 1"
grep -q 'no graphical display was found' "$work/out" || fail "without a display: $(cat "$work/out")"
status=0
"${quiet_env[@]}" "$launcher" --fly >"$work/out" 2>&1 || status=$?
[ "$status" -eq 2 ] || fail "an unknown option exited with $status, not 2"
[ ! -e "$work/untouched" ] || fail "the launcher made a folder without starting the game"

# Whether the process catches SIGINT (bit 2 of its caught-signal mask).
catches_sigint() {
  local mask
  mask=$(awk '/^SigCgt:/ { print $2 }' "/proc/$1/status" 2>/dev/null)
  [ -n "$mask" ] && (( (16#$mask >> 1) & 1 ))
}

# Plays the launcher for 4 s headless from the throwaway folder. The first argument is a command
# to run it through ("-" for none), the others are more environment for it.
play_once() {
  local runner=()
  [ "$1" = - ] || read -r -a runner <<<"$1"
  shift
  # A background job of a script starts with SIGINT ignored: give the game the default back.
  # Every step execs the next, so the job's process is the game itself.
  (cd "$work" && exec "${runner[@]}" env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
    XDG_CONFIG_HOME="$work/config home" "$@" \
    env --default-signal=INT "$launcher" >"$work/out" 2>"$work/err") &
  local pid=$!
  sleep 4
  # SDL turns SIGINT into a quit once it has started; before that the signal would kill the game, so a
  # machine slow to start it gets the time it needs.
  local tries=600
  while [ "$tries" -gt 0 ] && kill -0 "$pid" 2>/dev/null && ! catches_sigint "$pid"; do
    sleep 0.1
    tries=$((tries - 1))
  done
  kill -INT "$pid" 2>/dev/null || true   # it may have ended already, which wait reports
  local waited=0
  while kill -0 "$pid" 2>/dev/null && [ "$waited" -lt 120 ]; do sleep 0.5; waited=$((waited + 1)); done
  if kill -0 "$pid" 2>/dev/null; then
    kill -KILL "$pid"
    fail "the game did not end within 60 s of SIGINT"
  fi
  local status=0
  wait "$pid" || status=$?
  [ "$status" -eq 0 ] || { cat "$work/err" >&2; fail "launcher exited with $status"; }
  grep -qx 'Ended normally (output from mydebug() function)' "$work/out" || fail "no closing line"
}

# A player folder with a high-score table already in it, started twice.
player="$work/data home/parvox"
mkdir -p "$player"
printf 'ABC 1200\nQX 350\n' > "$player/HighScores.txt"
cp "$player/HighScores.txt" "$work/scores.before"
play_once - XDG_DATA_HOME="$work/data home"
play_once - XDG_DATA_HOME="$work/data home"
for item in images resources "Cornerstone Regular.ttf"; do
  [ -L "$player/$item" ] || fail "$item is not linked into the player's folder"
  [ -e "$player/$item" ] || fail "$item links nowhere"
done
cmp -s "$work/scores.before" "$player/HighScores.txt" || fail "the high-score table was changed"
# The settings folder is made, private; playing without changing a setting writes no settings file.
[ -d "$work/config home/parvox" ] || fail "the launcher made no settings folder"
[ "$(stat -c %a "$work/config home/parvox")" = 700 ] || fail "the settings folder is not private"
[ ! -e "$work/config home/parvox/settings.txt" ] || fail "a settings file was written without a change"

# The same folder made read-only: its links are right, so the game starts. Root writes anywhere,
# so as root the game runs as nobody, who may only read it.
chmod 0555 "$player"
chmod 0755 "$work" "$work/data home"
as_reader=-
[ "$(id -u)" -ne 0 ] || as_reader="setpriv --reuid=nobody --regid=nogroup --clear-groups"
play_once "$as_reader" XDG_DATA_HOME="$work/data home"
chmod 0755 "$player"

# A relative XDG_DATA_HOME is ignored for ~/.local/share; the folders made there are private.
home="$work/home"
mkdir -p "$home"
play_once - HOME="$home" XDG_DATA_HOME="relative data"
[ ! -e "$work/relative data" ] || fail "a relative XDG_DATA_HOME was used"
[ -L "$home/.local/share/parvox/images" ] || fail "the game did not run in ~/.local/share/parvox"
for made in .local .local/share .local/share/parvox; do
  mode=$(stat -c %a "$home/$made")
  [ "$mode" = 700 ] || fail "~/$made was made with mode $mode, not 700"
done

if [ "$installed_here" = yes ]; then
  [ -z "$(find /usr/share/games/parvox /usr/lib/games/parvox -name 'HighScores.txt' -o -name 'SavedGame.txt')" ] \
    || fail "scores or saves were written into the install folder"
  apt_get remove -y parvox >/dev/null
  installed_here=no
  [ ! -e /usr/share/games/parvox ] || fail "the data folder is still there after removal"
  [ -f "$player/HighScores.txt" ] || fail "removal took the player's scores"
fi
echo "package check: passed"
