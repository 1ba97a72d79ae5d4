#!/usr/bin/env bash
# The game's sound output through a private PulseAudio server that goes away and comes back, as parvox_audio_return
# _walk plays on the menu:
#   1. a second sink is plugged in and the one the game plays on is removed: the server moves the game's stream,
#      which goes on sounding on the other sink (recorded from its monitor), with no new stream and nothing lost;
#   2. the server is killed: the game notes its output lost and goes on presenting frames;
#   3. the server is started again: the game's stream is back on it and its sound is recorded from the sink's
#      monitor, and the walk goes on to the options screen and ends normally.
# Every wait has a bound only against a hang. The time from the server's return to the first recorded sample and
# the longest frame gap while the output is missing are printed as figures, not checked: a busy machine stretches
# them.
#
#   server_return_walk.sh BIN_DIR RUN_DIR
#
# BIN_DIR holds parvox_audio_return_walk and parvox_audio_onset; RUN_DIR holds the game's data. Exits 77 when
# pulseaudio is not installed.
set -u
bin=$1
run=$2
source "$(dirname "$0")/private_server.sh"
private_server_setup "$run"
trap stop_private_processes EXIT
start_private_server || exit 1

timeline="$work/timeline.txt"
status=0
fail() {
  echo "    FAIL: $*"
  status=1
}
now_ms() {
  date +%s%3N
}
# Waits for a line matching pattern in file, at most bound seconds (against a hang only).
wait_for_line() {
  local pattern=$1 file=$2 bound=$3
  local deadline=$(($(now_ms) + bound * 1000))
  until grep -q "$pattern" "$file" 2> /dev/null; do
    [ "$(now_ms)" -lt "$deadline" ] || return 1
    sleep 0.02
  done
}
# Records sink's monitor through parvox_audio_onset into name.raw, its onset line into name.onset; the server's
# stream events into name.events. Returns once both are ready.
record_sink() {
  local sink=$1 name=$2
  mkfifo "$work/$name.fifo"
  "$bin/parvox_audio_onset" "$work/$name.raw" < "$work/$name.fifo" > "$work/$name.onset" &
  started_pids+=($!)
  "${priority[@]}" parecord --raw --format=s16le --rate=44100 --channels=2 -d "$sink.monitor" --latency-msec=10 \
    > "$work/$name.fifo" 2>> "$work/recorders.log" &
  started_pids+=($!)
  stdbuf -oL pactl subscribe > "$work/$name.events" 2>&1 &
  started_pids+=($!)
  wait_until_watched "$sink" "$work/$name.events" || fail "the recorder or the watcher of $sink did not start"
}
onset_of() {
  awk '/^onset/ { printf "%.0f", $2; exit }' "$work/$1.onset"
}
new_streams() {
  grep -c "Event 'new' on sink-input" "$work/$1.events"
}

(cd "$game" && SDL_AUDIODRIVER=pulseaudio SDL_VIDEODRIVER=dummy "${priority[@]}" "$bin/parvox_audio_return_walk" \
   "$timeline" > "$work/game.log" 2>&1) &
game_pid=$!
if ! wait_for_line "^step .* the menu's tune plays" "$timeline" 60; then
  echo "the walk never reached the menu:"
  cat "$work/game.log"
  exit 1
fi

echo "1. The sink the game plays on is removed while another is there"
pactl load-module module-null-sink sink_name=spare rate=44100 channels=2 norewinds=1 > /dev/null
record_sink spare moved
walk_module=$(pactl list short modules | awk '$2 == "module-null-sink" && /sink_name=walk/ { print $1 }')
pactl unload-module "$walk_module"
if wait_for_line "^onset" "$work/moved.onset" 20; then
  echo "   the game's sound goes on on the other sink"
else
  fail "no sound on the other sink after the game's sink was removed"
fi
grep -q "^lost" "$timeline" && fail "the game took the move for a lost output"
[ "$(new_streams moved)" -eq 0 ] || fail "the game opened a new stream when its sink was removed"

echo "2. The server is killed"
killed=$(now_ms)
kill -KILL "$server_pid"
wait "$server_pid" 2> /dev/null
server_pid=
if wait_for_line "^lost" "$timeline" 20; then
  echo "   the game plays on silently"
else
  fail "the game never noticed its output had gone"
fi
sleep 1.5

echo "3. The server is started again"
start_private_server || exit 1
returned=$(now_ms)
record_sink walk back
wait_for_line "^back" "$timeline" 30 || fail "the game's output never came back"
if ! wait_for_line "^onset" "$work/back.onset" 30; then
  fail "no sound recorded from the restarted server"
fi
# The game's stream as the restarted server lists it: one, while the walk still plays.
pactl list short sink-inputs > "$work/inputs.txt"
echo "   the game's streams on the restarted server: $(wc -l < "$work/inputs.txt")"
[ "$(wc -l < "$work/inputs.txt")" -eq 1 ] || fail "the game's stream is not on the restarted server, once"

wait "$game_pid"
walked=$?
if [ "$walked" -ne 0 ]; then
  fail "the walk failed (status $walked)"
  cat "$work/game.log"
fi

# Frames while the output was missing: some must have come (a loop held up by the attempts would show none for a
# second or more); the longest gap is the figure.
awk -v killed="$killed" '
  /^lost/ { lost = $2 } /^back/ { back = $2 }
  /^frame/ { t[++n] = $2 }
  END {
    count = 0; gap = 0; fromKill = 0
    for (i = 2; i <= n; i++) {
      if (t[i] > lost && t[i - 1] < back) { if (t[i] - t[i - 1] > gap) gap = t[i] - t[i - 1] }
      if (t[i] > killed && t[i - 1] < back) { if (t[i] - t[i - 1] > fromKill) fromKill = t[i] - t[i - 1] }
      if (t[i] > lost && t[i] < back) count++
    }
    printf "Frames while the output was missing: %d over %.0f ms\n", count, back - lost
    printf "Longest frame gap while the output was missing: %.1f ms (%.2f of a 60 Hz refresh); from the kill: %.1f ms\n", gap, gap / (1000 / 60), fromKill
    printf "#gap %.1f %.1f\n", gap, fromKill
    if (count == 0) exit 1
  }' "$timeline" || fail "no frame was presented while the output was missing"
back_at=$(awk '/^back/ { printf "%.0f", $2; exit }' "$timeline")
onset=$(onset_of back)
if [ -n "$back_at" ] && [ -n "$onset" ]; then
  echo "The server's return to the game's output back: $((back_at - returned)) ms; to the first recorded sample: $((onset - returned)) ms"
  echo "#return $((back_at - returned)) $((onset - returned))"
fi
[ "$status" -eq 0 ] && echo PASS || echo FAIL
exit $status
