#!/usr/bin/env bash
# The game on a real X server, a private Xvfb without a window manager, driven with xdotool and looked at with
# ImageMagick's screenshots:
# - the window opens at the game's size, centred on a 1366x768 display, and shows the picture with black sides;
# - the menu's turning logos reach the screen while the still labels stay as they are;
# - where OpenGL would be drawn by the processor, the game says it draws with the software renderer;
# - a resized window shows the picture scaled, with bars; F11 covers the display and comes back;
# - Esc ends the game with status 0.
#
#   real_display_check.sh RUN_DIR
#
# Every check waits for what it looks for, up to a deadline far beyond what a busy machine needs, instead of
# sleeping a set time: how fast the game answers is the benchmarks' business. The game gets a clean environment
# (the caller's SDL_VIDEODRIVER, WAYLAND_DISPLAY or renderer choice would pick another display or renderer).
#
# Exits 77 when Xvfb, xdotool or ImageMagick are not installed.
set -u
deadline=30
run=$(cd "$1" && pwd)
for tool in Xvfb xdotool import convert compare; do
  if ! command -v "$tool" > /dev/null; then
    echo "$tool is not installed: the check on a real X server is skipped"
    exit 77
  fi
done

work=$(mktemp -d "${TMPDIR:-/tmp}/parvox-display.XXXXXX")
xvfb_pid=
game_pid=
stop_all() {
  # Only the processes this script started, by their ids.
  if [ -n "$game_pid" ]; then kill "$game_pid" 2> /dev/null; wait "$game_pid" 2> /dev/null; fi
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2> /dev/null; wait "$xvfb_pid" 2> /dev/null; fi
  if [ -n "${PARVOX_DISPLAY_KEEP:-}" ]; then echo "kept $work"; else rm -rf "$work"; fi
}
trap stop_all EXIT
. "$(dirname "$0")/../support/x_display.sh"
start_xvfb 80 99 1366x768x24 "$work/xvfb.log"
display=$DISPLAY

mkdir -m 700 "$work/home"
(cd "$run" && exec env -i PATH="$PATH" HOME="$work/home" DISPLAY="$display" SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy \
   ./parvox > "$work/game.log" 2>&1) &
game_pid=$!
window=$(timeout "$deadline" xdotool search --sync --onlyvisible --class parvox 2> /dev/null | head -1)
if [ -z "$window" ]; then
  echo "no game window appeared; the game said:"
  cat "$work/game.log"
  exit 1
fi

# The window's place and size, as X, Y, WIDTH and HEIGHT.
geometry() {
  eval "$(xdotool getwindowgeometry --shell "$window")"
  echo "$X $Y $WIDTH $HEIGHT"
}
shot() { import -window root "$work/$1.png"; }
# Mean brightness (0 to 1) of a rectangle W H X Y of a screenshot.
brightness() { convert "$work/$1.png" -crop "${2}x${3}+${4}+${5}" +repage -format '%[fx:mean]' info:; }
# How many pixels of a rectangle differ between two screenshots.
changed() {
  convert "$work/$1.png" -crop "${3}x${4}+${5}+${6}" +repage "$work/a.png"
  convert "$work/$2.png" -crop "${3}x${4}+${5}+${6}" +repage "$work/b.png"
  compare -metric AE "$work/a.png" "$work/b.png" null: 2>&1 | cut -d' ' -f1
}
has_geometry() { [ "$(geometry)" = "$*" ]; }
has_size() { read -r _ _ w h <<< "$(geometry)"; [ "$w $h" = "$*" ]; }
# Takes the screenshot NAME and tells whether its rectangle W H X Y is brighter than T.
shows() { shot "$1" && is_above "$(brightness "$1" "$3" "$4" "$5" "$6")" "$2"; }
# Takes a new screenshot and tells whether both logos turned since the first one.
logos_turned() {
  shot menu2
  is_above "$(changed menu1 menu2 50 50 314 34)" 20 && is_above "$(changed menu1 menu2 50 50 495 35)" 20
}

# Start: the game's own size, centred on the display, and the menu drawn.
eventually shows menu1 0.02 300 40 691 335
read -r x y w h <<< "$(geometry)"
[ "$w" = 1024 ] && [ "$h" = 768 ] || fail "the window opened at ${w}x$h, not 1024x768"
[ "$x" = 171 ] && [ "$y" = 0 ] || fail "the window opened at $x,$y, not centred at 171,0"

# The menu: the black sides of the display, the banner and labels drawn, the logos turning between two
# screenshots while the labels stay still.
is_zero "$(brightness menu1 150 768 0 0)" || fail "the display left of the window is not black"
is_above "$(brightness menu1 1024 168 171 0)" 0.05 || fail "the banner is not shown"
is_above "$(brightness menu1 300 40 691 335)" 0.02 || fail "the menu's labels are not shown"
eventually logos_turned || fail "the logos did not turn on the screen"
is_zero "$(changed menu1 menu2 300 40 691 335)" || fail "the still labels changed on the screen"

# Where the X server's OpenGL is drawn by the processor, the game must have left it for the software renderer.
if grep -qE 'swrast_dri|llvmpipe|libgallium' "/proc/$game_pid/maps" 2> /dev/null; then
  opengl_on_processor=yes
else
  opengl_on_processor=no
fi

# A smaller window of another shape: the picture scaled to its height, bars at the sides.
xdotool windowsize "$window" 800 500
eventually has_size 800 500
read -r x y w h <<< "$(geometry)"
[ "$w" = 800 ] && [ "$h" = 500 ] || fail "the window did not take 800x500 but ${w}x$h"
# The banner scaled into the window's top, and its left edge black: the game has drawn the new size.
scaled_banner() {
  shows resized 0.05 600 110 $((x + 100)) "$y" && is_zero "$(brightness resized 50 500 "$x" "$y")"
}
eventually scaled_banner
is_zero "$(brightness resized 50 500 "$x" "$y")" || fail "no black bar at the left of the resized window"
is_above "$(brightness resized 600 110 $((x + 100)) "$y")" 0.05 || fail "the scaled banner is not shown"

# F11: with no window manager the window covers the display itself; F11 again gives the window back.
xdotool key --window "$window" F11
eventually has_geometry 0 0 1366 768
read -r x y w h <<< "$(geometry)"
[ "$x $y $w $h" = "0 0 1366 768" ] || fail "F11 gave $x,$y ${w}x$h, not the whole display"
eventually shows fullscreen 0.05 1024 168 171 0 || fail "the banner is not shown in fullscreen"
xdotool key --window "$window" F11
eventually has_size 800 500
read -r x y w h <<< "$(geometry)"
[ "$w $h" = "800 500" ] || fail "F11 again gave ${w}x$h, not the 800x500 window back"

xdotool key --window "$window" Escape
status=
for _ in $(seq $((deadline * 10))); do
  if ! kill -0 "$game_pid" 2> /dev/null; then
    wait "$game_pid"
    status=$?
    game_pid=
    break
  fi
  sleep 0.1
done
[ "$status" = 0 ] || fail "Esc did not end the game with status 0 (status '${status:-still running}')"
if [ "$opengl_on_processor" = yes ] && ! grep -q "Drawing with the software renderer" "$work/game.log"; then
  fail "OpenGL here runs on the processor, but the game did not say it draws with the software renderer"
fi

if [ "$failures" -gt 0 ]; then
  echo "the game said:"
  grep -v "Load image" "$work/game.log"
  PARVOX_DISPLAY_KEEP=1
  exit 1
fi
echo "the game on a real X server: window, picture, turning logos, resize, fullscreen and Esc all as they should be" \
  "(OpenGL on the processor: $opengl_on_processor)"
