# Helpers of the checks on a private X server (tests/desktop/real_display_check.sh, tests/windows/wine_check.sh),
# sourced by them. Failures are counted in $failures; waits last at most $deadline seconds.
failures=0
fail() {
  echo "FAILED: $*"
  failures=$((failures + 1))
}

# Runs the command until it succeeds, every tenth of a second, for at most the deadline; its status is the last one.
eventually() {
  local tries=$((deadline * 10))
  until "$@"; do
    tries=$((tries - 1))
    [ "$tries" -gt 0 ] || return 1
    sleep 0.1
  done
}

is_zero() { awk -v v="$1" 'BEGIN { exit !(v + 0 == 0) }'; }
is_above() { awk -v v="$1" -v t="$2" 'BEGIN { exit !(v + 0 > t + 0) }'; }

# Starts Xvfb on the first free display number from FIRST to LAST, of SIZE (WIDTHxHEIGHTxDEPTH), its output in
# LOG, with any further options for the server; sets DISPLAY and xvfb_pid and waits until it answers.
start_xvfb() {
  local first=$1 last=$2 size=$3 log=$4 display= n
  shift 4
  for n in $(seq "$first" "$last"); do
    if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then display=":$n"; break; fi
  done
  [ -n "$display" ] || { echo "no free X display number"; exit 1; }
  Xvfb "$display" -screen 0 "$size" -nolisten tcp "$@" > "$log" 2>&1 &
  xvfb_pid=$!
  export DISPLAY=$display
  eventually xdotool getmouselocation > /dev/null 2>&1 || { echo "Xvfb did not start"; exit 1; }
}
