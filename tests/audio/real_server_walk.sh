#!/usr/bin/env bash
# The walk of parvox_audio_walk on a private PulseAudio server with a null sink, its output recorded from the sink's
# monitor and checked by parvox_audio_check: every sound heard in order, none clipped, no click; and the server's
# own record of the game's output stream: opened once, and closed only when the game ends. The frame gaps around
# screen changes and the sounds' delays are printed as figures, not checked: a busy machine stretches them.
#
#   real_server_walk.sh BIN_DIR RUN_DIR [RUNS]
#
# BIN_DIR holds parvox_audio_walk and parvox_audio_check; RUN_DIR holds the game's data. With RUNS above 1 the walk
# is repeated and the median of every figure is printed (the benchmark). Every walk must pass; none is repeated.
# Exits 77 when pulseaudio is not installed.
set -u
bin=$1
run=$2
runs=${3:-1}
source "$(dirname "$0")/private_server.sh"
private_server_setup "$run"
recorder_pid=
watcher_pid=
stop_all() {
  started_pids=($recorder_pid $watcher_pid)
  stop_private_processes
}
trap stop_all EXIT
start_private_server || exit 1

# The game's output streams as the server saw them: exactly one, opened before the first sound and removed only
# after the game has closed (a device closed and opened again mid-walk is a freeze and a cut a player meets).
check_streams() {
  local events=$1
  local opened closed
  opened=$(grep -c "Event 'new' on sink-input" "$events")
  closed=$(grep -c "Event 'remove' on sink-input" "$events")
  echo "Output streams the server saw: $opened opened, $closed closed"
  if [ "$opened" -ne 1 ] || [ "$closed" -ne 1 ]; then
    echo "    FAIL: the game's output must be opened once and closed once, at the end"
    return 1
  fi
  if ! grep -q "^closed" "$events" || [ "$(grep -n "Event 'remove' on sink-input" "$events" | cut -d: -f1)" -lt \
       "$(grep -n '^closed' "$events" | cut -d: -f1)" ]; then
    echo "    FAIL: the output was closed before the game's main loop ended"
    return 1
  fi
}

status=0
for i in $(seq "$runs"); do
  rm -f "$work/recording.raw" "$work/streams.txt"
  "${priority[@]}" parecord --raw --format=s16le --rate=44100 --channels=2 -d walk.monitor --latency-msec=10 "$work/recording.raw" &
  recorder_pid=$!
  # Both the watcher and the game append to one log, the watcher line by line, so its lines keep their order.
  : > "$work/streams.txt"
  stdbuf -oL pactl subscribe >> "$work/streams.txt" 2>&1 &
  watcher_pid=$!
  # The game starts only once both are ready, or the start of its first sound or the opening of its stream would
  # go unseen.
  if ! wait_until_watched walk "$work/streams.txt"; then
    echo "the recorder or the watcher of the server's events did not start"
    status=1
    continue
  fi
  # The game notes in the watcher's log when its main loop has ended: a stream removed before that went early.
  (cd "$game" && SDL_AUDIODRIVER=pulseaudio SDL_VIDEODRIVER=dummy "${priority[@]}" "$bin/parvox_audio_walk" \
     "$work/timeline.txt" "$work/streams.txt" > "$work/game.log" 2>&1) &
  game_pid=$!
  # The server's own figure for the game's output: the stream's buffer and the sink's latency, during play.
  sleep 4
  pactl list sink-inputs > "$work/inputs.txt" 2>&1
  wait "$game_pid"
  walked=$?
  sleep 1
  kill "$recorder_pid"; wait "$recorder_pid" 2> /dev/null; recorder_pid=
  kill "$watcher_pid"; wait "$watcher_pid" 2> /dev/null; watcher_pid=
  if [ "$walked" -ne 0 ]; then
    echo "the walk failed (status $walked):"
    cat "$work/game.log" 2> /dev/null
    status=1
    continue
  fi
  [ "$runs" -gt 1 ] && echo "--- walk $i"
  "$bin/parvox_audio_check" "$work/timeline.txt" "$work/recording.raw" "$run/resources" | tee "$work/check$i.txt"
  [ "${PIPESTATUS[0]}" -eq 0 ] || status=1
  check_streams "$work/streams.txt" || status=1
  awk '/Buffer Latency|Sink Latency/ { total += $3 } END { if (total > 0) printf "Output latency reported by the server: %.1f ms\n#latency %.1f\n", total / 1000, total / 1000 }' \
    "$work/inputs.txt" | tee -a "$work/check$i.txt"
done

if [ "$runs" -gt 1 ]; then
  echo "--- median of $runs walks"
  awk '
    /^#change/ { key = $2; gap[key] = gap[key] " " $3; frame[key] = frame[key] " " $4; wait[key] = wait[key] " " $5; if (!(key in missed) || $6 > missed[key] + 0) missed[key] = $6; if (!(key in seen)) { seen[key] = 1; order[++n] = key } }
    FNR == 1 { delete count }
    /^#latency/ { lat = lat " " $2 }
    /^#sound/ { key = "sound:" $2 "@" (++count[$2]); delay[key] = delay[key] " " $3; if (!(key in sseen)) { sseen[key] = 1; sorder[++m] = key } }
    function median(list,   parts, k, i, j, t) {
      k = split(list, parts, " ")
      for (i = 1; i <= k; i++) for (j = i + 1; j <= k; j++) if (parts[j] + 0 < parts[i] + 0) { t = parts[i]; parts[i] = parts[j]; parts[j] = t }
      return (k % 2) ? parts[(k + 1) / 2] : (parts[k / 2] + parts[k / 2 + 1]) / 2
    }
    END {
      printf "  %-40s %22s %22s %22s %16s\n", "change", "longest gap", "change to frame", "key to first frame", "most missed"
      for (i = 1; i <= n; i++) {
        g = median(gap[order[i]]); w = median(wait[order[i]]); f = median(frame[order[i]])
        printf "  %-40s %8.1f ms %6.1f x", order[i], g, g / 10
        if (w < 0) printf " %22s", "-"; else printf " %8.1f ms %6.1f x", w, w / 10
        if (f < 0) printf " %22s", "-"; else printf " %8.1f ms %6.1f x", f, f / 10
        if (missed[order[i]] < 0) printf " %16s\n", "-"; else printf " %16d\n", missed[order[i]]
      }
      printf "  %-40s %s\n", "sound", "delay beyond the quickest sound"
      for (i = 1; i <= m; i++) { d = median(delay[sorder[i]]); printf "  %-40s %8.1f ms\n", sorder[i], d }
      if (lat != "") { l = median(lat); printf "  %-40s %8.1f ms\n", "output latency (server)", l }
    }' "$work"/check*.txt
fi
exit $status
