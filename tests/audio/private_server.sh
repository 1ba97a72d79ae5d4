# Sourced by the walks on a private PulseAudio server (real_server_walk.sh, server_return_walk.sh): a private folder
# with the server's whole environment, the server itself with one null sink, and the game's data folder.
#
#   private_server_setup RUN_DIR   exits 77 when pulseaudio is not installed; sets work, game and priority
#   start_private_server           starts the server (again) with the sink "walk"; sets server_pid
#   wait_until_watched SINK EVENTS  until a recorder takes SINK's monitor and the watcher writing EVENTS is seen to
#                                  work; returns 1 when either never does (bounded only against a hang)
#   stop_private_processes         at exit: every process the walk started, by its id, and the folder
#
# The walk adds the ids of its own background processes to started_pids.
started_pids=()
server_pid=

private_server_setup() {
  local run=$1
  for tool in pulseaudio pactl parecord; do
    if ! command -v "$tool" > /dev/null; then
      echo "$tool is not installed: the walk on a real sound server is skipped"
      exit 77
    fi
  done
  work=$(mktemp -d "${TMPDIR:-/tmp}/parvox-walk.XXXXXX")
  chmod 700 "$work"
  # Everything the choice of server and drivers depends on is set here, whatever the caller's environment says.
  export XDG_RUNTIME_DIR="$work/runtime"
  export HOME="$work/home"
  unset PULSE_SERVER PULSE_SINK PULSE_RUNTIME_PATH PULSE_COOKIE SDL_AUDIO_DEVICE_NAME
  mkdir -m 700 "$XDG_RUNTIME_DIR" "$HOME"
  # Streams on a sink that goes are moved to another, as a desktop's server does.
  cat > "$work/server.pa" << 'PA'
load-module module-native-protocol-unix
load-module module-null-sink sink_name=walk rate=44100 channels=2 norewinds=1
load-module module-always-sink
load-module module-rescue-streams
set-default-sink walk
PA
  # Where allowed (as root), the server, the game and the recorder run ahead of whatever else the machine is busy with, so
  # that the figures are the game's own; the checks do not depend on it.
  priority=()
  if [ "$(id -u)" -eq 0 ]; then
    priority=(nice -n -10)
  fi
  game="$work/game"
  mkdir "$game"
  for item in images resources "Cornerstone Regular.ttf"; do
    ln -s "$run/$item" "$game/$item"
  done
}

start_private_server() {
  # The server mixes and paces the game's stream: it runs ahead of the machine's other work as the game does.
  "${priority[@]}" pulseaudio --system=false -n -F "$work/server.pa" --daemonize=no --exit-idle-time=-1 \
    --log-target=file:"$work/server.log" &
  server_pid=$!
  for _ in $(seq 250); do
    pactl info > /dev/null 2>&1 && return 0
    sleep 0.02
  done
  echo "the private sound server did not start:"
  cat "$work/server.log"
  return 1
}

wait_until_watched() {
  local sink=$1 events=$2
  local monitor
  # On a starved machine a recorder or a watcher can take seconds to connect, and what it is there to see would go
  # unseen: the start of a sound, or a stream opened.
  for _ in $(seq 1500); do
    monitor=$(pactl list short sources 2> /dev/null | awk -v name="$sink.monitor" '$2 == name { print $1 }')
    [ -n "$monitor" ] && pactl list short source-outputs 2> /dev/null | awk -v source="$monitor" '$2 == source' |
      grep -q . && break
    sleep 0.02
  done
  # The watcher is seen to work by an event of the walk's own making: the sink muted and unmuted.
  for _ in $(seq 30); do
    pactl set-sink-mute "$sink" 1 && pactl set-sink-mute "$sink" 0
    for _ in $(seq 50); do
      grep -q "Event 'change' on sink #" "$events" && return 0
      sleep 0.02
    done
  done
  return 1
}

stop_private_processes() {
  # Only the processes this walk started, by their ids.
  local pid
  for pid in "${started_pids[@]}" $server_pid; do
    kill "$pid" 2> /dev/null
    wait "$pid" 2> /dev/null
  done
  if [ -n "${PARVOX_WALK_KEEP:-}" ]; then echo "kept $work"; else rm -rf "$work"; fi
}
