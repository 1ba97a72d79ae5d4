#!/usr/bin/env bash
# The Windows game under Wine, in a throwaway Wine prefix on a private X server (Xvfb), driven with xdotool and
# looked at through ImageMagick's screenshots:
# - the files layer's and the settings' tests, built for Windows: the Windows calls behind the game's files;
# - the installer, silent (/S): the game in Program Files, its Start-menu entry, its entry among the programs;
# - the installed game: its window painted with the title, Enter into the level's introduction, Enter into level
#   play (the heads-up display), S writes the save under the player's AppData\Roaming\Parvox, Q back to the menu
#   through the lose screen (the game's replay kept beside the save), Esc ends it with status 0;
# - the uninstaller, silent: the program, its entry and its shortcut gone, the player's files kept;
# - the zip's game, unpacked into a folder of its own, with a player's folder whose name has non-ASCII letters
#   (C:\users\Zoë): the same play, the save in that folder.
#
#   wine_check.sh BUILD_WINDOWS_DIR
#
# Every check waits for what it looks for, up to a deadline far beyond what a busy machine needs, instead of
# sleeping a set time: how fast the game answers is the benchmarks' business.
set -u
deadline=120
build=$(cd "$1" && pwd)
for tool in wine wineserver Xvfb xdotool import convert unzip; do
  command -v "$tool" > /dev/null || { echo "$tool is not installed (scripts/packages-windows.txt)"; exit 1; }
done
unit_tests="$build/tests/parvox_windows_files_tests.exe"
[ -f "$unit_tests" ] || { echo "no $unit_tests: run scripts/windows.sh --tests first"; exit 1; }
setup=$(ls "$build"/Parvox-*-setup.exe 2> /dev/null | head -1)
zip=$(ls "$build"/Parvox-*-windows-x64.zip 2> /dev/null | head -1)
[ -n "$setup" ] && [ -n "$zip" ] || { echo "no installer or zip in $build: run scripts/windows.sh first"; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/parvox-wine.XXXXXX")
xvfb_pid=
game_pid=
stop_all() {
  # Only the processes this script started: the game by its id, then the prefix's own Wine server, which ends
  # whatever else of this prefix still runs.
  if [ -n "$game_pid" ]; then kill "$game_pid" 2> /dev/null; wait "$game_pid" 2> /dev/null; fi
  wineserver -k 2> /dev/null
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2> /dev/null; wait "$xvfb_pid" 2> /dev/null; fi
  if [ -n "${PARVOX_WINE_KEEP:-}" ]; then echo "kept $work"; else rm -rf "$work"; fi
}
trap stop_all EXIT
. "$(dirname "$0")/../support/x_display.sh"
# No key repeats: on a busy machine a key held past the repeat delay between xdotool's press and release would
# reach the game twice (Enter on the lose screen, then on the menu).
start_xvfb 60 79 1280x1024x24 "$work/xvfb.log" -ardelay 60000

# A prefix of its own, without the .NET and browser add-ons Wine would offer to download; quiet.
export WINEPREFIX="$work/prefix" WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" LANG=C.UTF-8
unset WAYLAND_DISPLAY SDL_VIDEODRIVER SDL_AUDIODRIVER
wine wineboot --init > "$work/wineboot.log" 2>&1
wineserver -w
drive="$WINEPREFIX/drive_c"
appdata=$(find "$drive/users" -mindepth 3 -maxdepth 3 -type d -path '*/AppData/Roaming' ! -path '*/Public/*' | head -1)
[ -n "$appdata" ] || { echo "the Wine prefix has no AppData\\Roaming"; cat "$work/wineboot.log"; exit 1; }

# The files layer's and the settings' tests.
if (cd "$build/tests" && wine "$unit_tests") > "$work/unit.log" 2>&1; then
  # The last such line is the program's own; each copy it starts for the race prints one too.
  grep -E '^\[  PASSED  \]' "$work/unit.log" | tail -n 1 | sed 's/^/the files layer and settings under Wine: /'
else
  fail "the files layer's and settings' tests under Wine:"
  grep -E '^\[  FAILED  \]|Failure|error' "$work/unit.log" | head -n 40
fi

# The program: a Windows program without a console window, with its version among its resources and nothing to
# load but the system's own libraries, that still answers --version, --help and --verify-replay where it was
# started.
folder=$(basename "$zip" -windows-x64.zip)
program="$build/$folder/Parvox.exe"
version=${folder#Parvox-}
file "$program" | grep -q 'PE32+ executable (GUI) x86-64' || fail "Parvox.exe is not a 64-bit GUI program: $(file "$program")"
strings -el "$program" | grep -qx "$version" || fail "Parvox.exe has no version $version among its resources"
libraries=$(x86_64-w64-mingw32-objdump -p "$program" | awk '/DLL Name:/ { print $3 }' | sed 's/\.dll$//I' |
  grep -vixE 'advapi32|gdi32|imm32|kernel32|msvcrt|ole32|oleaut32|setupapi|shell32|user32|version|winmm|dinput8')
[ -z "$libraries" ] || fail "Parvox.exe needs libraries Windows does not have: $libraries"
[ "$(wine "$program" --version 2> /dev/null | tr -d '\r')" = "Parvox $version" ] || fail "--version did not print"
wine "$program" --help 2> /dev/null | grep -q '^Usage: Parvox' || fail "--help did not print the usage"
# The demo the Linux build made, played by the Windows game to the same end: the rules give the same game on both.
[ -f "$build/$folder/resources/demo.replay" ] || fail "the zip holds no demo for the menu's attract mode"
(cd "$build/$folder" && wine "$program" --verify-replay resources/demo.replay) > "$work/verify.log" 2>&1 ||
  fail "the Windows game does not prove the demo the Linux game made: $(tr -d '\r' < "$work/verify.log" | grep -v ALSA | tail -n 3)"

# Installing, silently.
wine "$setup" /S > "$work/setup.log" 2>&1 || fail "the installer ended with status $?"
wineserver -w
installed="$drive/Program Files/Parvox"
for file in Parvox.exe Uninstall.exe "Cornerstone Regular.ttf" LICENSE.txt images/cv1.png resources/startup.wav; do
  [ -f "$installed/$file" ] || fail "the installer did not put $file into Program Files\\Parvox"
done
shortcut="$drive/ProgramData/Microsoft/Windows/Start Menu/Programs/Parvox.lnk"
[ -f "$shortcut" ] || fail "no Start-menu entry"
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Parvox'
wine reg query "$uninstall_key" /v UninstallString 2> /dev/null | grep -q 'Uninstall.exe' ||
  fail "the uninstaller is not listed among the programs"

shot() { import -window root "$work/$1.png"; }
# The share (0 to 1) of pixels of the game's rectangle W H X Y in screenshot NAME that pass an fx test.
share() {
  convert "$work/$1.png" -crop "${2}x${3}+$((left + $4))+$((top + $5))" +repage -fx "$6" -format '%[fx:mean]' info:
}
yellow='r > 0.78 && g > 0.78 && b < 0.35'
blue='b > 0.7 && b > r + 0.24'
# The screens told apart by their texts: the title's blue letters, the introduction's yellow "Press ENTER" low
# down, the heads-up display's yellow "Lives" at the top left.
shows_menu() { shot menu && is_above "$(share menu 1024 160 0 0 "$blue")" 0.02; }
# The menu's labels (the column of what each key does) cut from screenshot NAME into NAME-labels.png.
labels() { convert "$work/$1.png" -crop "300x400+$((left + 500))+$((top + 340))" +repage "$work/$1-labels.png"; }
# The lose screen shows the same title banner as the menu: back on the menu means the menu's own labels again,
# as they were when the game started.
back_on_menu() {
  shows_menu && labels menu &&
    ! is_above "$(compare -metric AE -fuzz 10% "$work/first-labels.png" "$work/menu-labels.png" null: 2>&1 | cut -d' ' -f1)" 100
}
shows_introduction() { shot introduction && is_above "$(share introduction 340 145 280 600 "$yellow")" 0.01; }
shows_play() { shot play && is_above "$(share play 100 45 140 25 "$yellow")" 0.05; }
left_play() { shot after && ! is_above "$(share after 100 45 140 25 "$yellow")" 0.05; }
has_file() { [ -s "$1" ]; }
ended() { ! kill -0 "$game_pid" 2> /dev/null; }

# Plays the game at the Windows path given, from the working folder given (the game must not need it): the title,
# Enter, Enter, S (the save must appear in the player folder given), Q, Esc and status 0.
play() {
  local what=$1 exe=$2 player=$3
  rm -f "$player/SavedGame.txt"
  (cd "$work" && exec wine "$exe" > "$work/game.log" 2>&1) &
  game_pid=$!
  local window
  window=$(timeout "$deadline" xdotool search --sync --onlyvisible --name '^Parvox' 2> /dev/null | head -1)
  if [ -z "$window" ]; then
    fail "$what: no game window appeared"
    cat "$work/game.log"
    return
  fi
  eval "$(xdotool getwindowgeometry --shell "$window")"
  left=$X
  top=$Y
  [ "$WIDTH $HEIGHT" = "1024 768" ] || fail "$what: the window is ${WIDTH}x$HEIGHT, not 1024x768"
  xdotool windowfocus --sync "$window" 2> /dev/null
  eventually shows_menu || { fail "$what: the title is not painted"; return; }
  labels menu
  mv "$work/menu-labels.png" "$work/first-labels.png"
  xdotool key Return
  eventually shows_introduction || { fail "$what: Enter did not lead to the level's introduction"; return; }
  xdotool key Return
  eventually shows_play || { fail "$what: Enter did not lead to level play"; return; }
  xdotool key s
  eventually has_file "$player/SavedGame.txt" || fail "$what: S wrote no save into $player"
  # Q gives up: the lose screen, which goes on to the menu by itself after its time (a key pressed for it could
  # come after that time on a busy machine, and start a new game from the menu).
  xdotool key q
  eventually left_play || fail "$what: Q did not end the game"
  eventually back_on_menu || fail "$what: giving up did not lead back to the menu"
  [ -s "$player/replays/last.replay" ] || fail "$what: the game given up was not kept in $player\\replays"
  xdotool key Escape
  eventually ended || { fail "$what: Esc did not end the game"; return; }
  wait "$game_pid"
  local status=$?
  game_pid=
  [ "$status" = 0 ] || fail "$what: the game ended with status $status, not 0"
}

play "the installed game" 'C:\Program Files\Parvox\Parvox.exe' "$appdata/Parvox"
[ -d "$installed" ] && [ -z "$(find "$installed" -newer "$shortcut" -type f)" ] ||
  fail "the game wrote into its own folder: $(find "$installed" -newer "$shortcut" -type f)"

# Uninstalling, silently: the uninstaller copies itself away and goes on from there, so the prefix's server is
# waited for.
wine "$installed/Uninstall.exe" /S > "$work/uninstall.log" 2>&1
wineserver -w
[ ! -e "$installed" ] || fail "the uninstaller left $(find "$installed" | head -5)"
[ ! -e "$shortcut" ] || fail "the uninstaller left the Start-menu entry"
wine reg query "$uninstall_key" > /dev/null 2>&1 && fail "the uninstaller left its entry among the programs"
[ -s "$appdata/Parvox/SavedGame.txt" ] || fail "the uninstaller did not keep the player's save"

# The zip's game in a folder of its own, for a player whose folder has a non-ASCII name.
unzip -q "$zip" -d "$drive/Spiele"
zoe_appdata='C:\users\Zoë\AppData\Roaming'
mkdir -p "$drive/users/Zoë/AppData/Roaming"
wine reg add 'HKCU\Software\Microsoft\Windows\CurrentVersion\Explorer\User Shell Folders' /v AppData \
  /t REG_EXPAND_SZ /d "$zoe_appdata" /f > /dev/null 2>&1
wine reg add 'HKCU\Software\Microsoft\Windows\CurrentVersion\Explorer\Shell Folders' /v AppData \
  /t REG_SZ /d "$zoe_appdata" /f > /dev/null 2>&1
wineserver -w
folder=$(basename "$zip" -windows-x64.zip)
play "the zip's game" "C:\\Spiele\\$folder\\Parvox.exe" "$drive/users/Zoë/AppData/Roaming/Parvox"

# The zip's game once more on a French Windows: Wine takes Windows' display language from the locale it starts
# in, made here for this check alone (LOCPATH), and the game's menu must come in French, not as before.
cp "$work/menu.png" "$work/menu-english.png"
mkdir -p "$work/locales"
if localedef -i fr_FR -f UTF-8 "$work/locales/fr_FR.UTF-8" > "$work/localedef.log" 2>&1; then
  # How many pixels of the menu's labels differ from the English menu's.
  labels_changed() {
    labels menu-english
    labels menu
    compare -metric AE "$work/menu-english-labels.png" "$work/menu-labels.png" null: 2>&1 | cut -d' ' -f1
  }
  in_french() { shows_menu && is_above "$(labels_changed)" 1000; }
  (cd "$work" && exec env LOCPATH="$work/locales" LANG=fr_FR.UTF-8 wine "C:\\Spiele\\$folder\\Parvox.exe" \
     > "$work/game.log" 2>&1) &
  game_pid=$!
  window=$(timeout "$deadline" xdotool search --sync --onlyvisible --name '^Parvox' 2> /dev/null | head -1)
  if [ -n "$window" ]; then
    eval "$(xdotool getwindowgeometry --shell "$window")"
    left=$X
    top=$Y
    eventually in_french || fail "on a French Windows the menu is not in another language than English"
    xdotool key Escape
    eventually ended || fail "on a French Windows Esc did not end the game"
  else
    fail "on a French Windows no game window appeared"
  fi
  wait "$game_pid" 2> /dev/null
  game_pid=
else
  fail "cannot make the French locale for Wine: $(cat "$work/localedef.log")"
fi

if [ "$failures" -gt 0 ]; then
  echo "the game said:"
  grep -v "Load image" "$work/game.log" | tail -n 40
  PARVOX_WINE_KEEP=1
  exit 1
fi
echo "the Windows game under Wine: installed, played, saved, ended and uninstalled; the zip's game played and saved" \
  "in a player's folder with a non-ASCII name"
