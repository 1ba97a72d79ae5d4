#!/usr/bin/env bash
# The walk of parvox_audio_walk on a private PulseAudio server with a null sink, its output recorded from the sink's
# monitor and checked by parvox_audio_check: every sound heard in order, none clipped, no click, no long gap between
# frames around a screen change.
#
#   real_server_walk.sh BIN_DIR RUN_DIR [RUNS]
#
# BIN_DIR holds parvox_audio_walk and parvox_audio_check; RUN_DIR holds the game's data. With RUNS above 1 the walk
# is repeated and the median of every figure is printed (the benchmark). Without RUNS (the test) a failed walk is
# walked once more and both must fail: on a machine busy with other work a frame or a buffer can come late once.
# Exits 77 when pulseaudio is not installed.
set -u
bin=$1
run=$2
runs=${3:-1}
attempts=1
[ $# -lt 3 ] && attempts=2
for tool in pulseaudio pactl parecord; do
  if ! command -v "$tool" > /dev/null; then
    echo "$tool is not installed: the walk on a real sound server is skipped"
    exit 77
  fi
done

work=$(mktemp -d "${TMPDIR:-/tmp}/parvox-walk.XXXXXX")
chmod 700 "$work"
server_pid=
recorder_pid=
stop_all() {
  # Only the processes this script started, by their ids.
  if [ -n "$recorder_pid" ]; then kill "$recorder_pid" 2> /dev/null; wait "$recorder_pid" 2> /dev/null; fi
  if [ -n "$server_pid" ]; then kill "$server_pid" 2> /dev/null; wait "$server_pid" 2> /dev/null; fi
  if [ -n "${PARVOX_WALK_KEEP:-}" ]; then echo "kept $work"; else rm -rf "$work"; fi
}
trap stop_all EXIT

export XDG_RUNTIME_DIR="$work/runtime"
export HOME="$work/home"
mkdir -m 700 "$XDG_RUNTIME_DIR" "$HOME"
cat > "$work/server.pa" << 'PA'
load-module module-native-protocol-unix
load-module module-null-sink sink_name=walk rate=44100 channels=2 norewinds=1
load-module module-always-sink
set-default-sink walk
PA
pulseaudio --system=false -n -F "$work/server.pa" --daemonize=no --exit-idle-time=-1 --log-target=file:"$work/server.log" &
server_pid=$!
for _ in $(seq 50); do
  pactl info > /dev/null 2>&1 && break
  sleep 0.1
done
if ! pactl info > /dev/null 2>&1; then
  echo "the private sound server did not start:"
  cat "$work/server.log"
  exit 1
fi

# The walk measures time: where allowed (as root), it runs ahead of whatever else the machine is busy with.
priority=()
if [ "$(id -u)" -eq 0 ]; then
  priority=(nice -n -10)
fi

game="$work/game"
mkdir "$game"
for item in images resources "Cornerstone Regular.ttf"; do
  ln -s "$run/$item" "$game/$item"
done

status=0
for i in $(seq "$runs"); do
 for attempt in $(seq "$attempts"); do
  checked=1
  rm -f "$work/recording.raw"
  parecord --raw --format=s16le --rate=44100 --channels=2 -d walk.monitor --latency-msec=10 "$work/recording.raw" &
  recorder_pid=$!
  sleep 0.5
  (cd "$game" && SDL_AUDIODRIVER=pulseaudio SDL_VIDEODRIVER=dummy "${priority[@]}" "$bin/parvox_audio_walk" "$work/timeline.txt" > "$work/game.log" 2>&1) &
  game_pid=$!
  # The server's own figure for the game's output: the stream's buffer and the sink's latency, during play.
  sleep 4
  pactl list sink-inputs > "$work/inputs.txt" 2>&1
  wait "$game_pid"
  walked=$?
  sleep 1
  kill "$recorder_pid"; wait "$recorder_pid" 2> /dev/null; recorder_pid=
  if [ "$walked" -ne 0 ]; then
    echo "the walk failed (status $walked):"
    cat "$work/game.log" 2> /dev/null
    continue
  fi
  [ "$runs" -gt 1 ] && echo "--- walk $i"
  "$bin/parvox_audio_check" "$work/timeline.txt" "$work/recording.raw" "$run/resources" | tee "$work/check$i.txt"
  checked=${PIPESTATUS[0]}
  awk '/Buffer Latency|Sink Latency/ { total += $3 } END { if (total > 0) printf "Output latency reported by the server: %.1f ms\n#latency %.1f\n", total / 1000, total / 1000 }' \
    "$work/inputs.txt" | tee -a "$work/check$i.txt"
  if [ "$checked" -eq 0 ]; then
    break
  fi
  [ "$attempt" -lt "$attempts" ] && echo "--- the walk failed; once more"
 done
 [ "$checked" -eq 0 ] || status=1
done

if [ "$runs" -gt 1 ]; then
  echo "--- median of $runs walks"
  awk '
    /^#change/ { key = $2; gap[key] = gap[key] " " $3; frame[key] = frame[key] " " $4; if (!(key in seen)) { seen[key] = 1; order[++n] = key } }
    FNR == 1 { delete count }
    /^#latency/ { lat = lat " " $2 }
    /^#sound/ { key = "sound:" $2 "@" (++count[$2]); delay[key] = delay[key] " " $3; if (!(key in sseen)) { sseen[key] = 1; sorder[++m] = key } }
    function median(list,   parts, k, i, j, t) {
      k = split(list, parts, " ")
      for (i = 1; i <= k; i++) for (j = i + 1; j <= k; j++) if (parts[j] + 0 < parts[i] + 0) { t = parts[i]; parts[i] = parts[j]; parts[j] = t }
      return (k % 2) ? parts[(k + 1) / 2] : (parts[k / 2] + parts[k / 2 + 1]) / 2
    }
    END {
      printf "  %-40s %22s %22s\n", "change", "longest gap", "key to first frame"
      for (i = 1; i <= n; i++) {
        g = median(gap[order[i]]); f = median(frame[order[i]])
        printf "  %-40s %8.1f ms %6.1f x %8.1f ms %6.1f x\n", order[i], g, g / 10, f, f / 10
      }
      printf "  %-40s %s\n", "sound", "delay beyond a sound a key starts at once"
      for (i = 1; i <= m; i++) { d = median(delay[sorder[i]]); printf "  %-40s %8.1f ms\n", sorder[i], d }
      if (lat != "") { l = median(lat); printf "  %-40s %8.1f ms\n", "output latency (server)", l }
    }' "$work"/check*.txt
fi
exit $status
