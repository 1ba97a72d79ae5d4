#!/usr/bin/env bash
# The game's binary with replay files, as a player or a score server runs it:
# - --verify-replay proves the shipped demo and a short hand-made game with no display at all (exit 0), catches a
#   file whose claims differ (1), and refuses a damaged, missing or other rules' file (2) with its reason;
# - --replay watches the short game to its end on SDL's dummy drivers and exits 0; a damaged file exits 2.
#
#   replay_cli_check.sh RUN_DIR
set -u
run=$(cd "$1" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/parvox-replays.XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# A game of fifty steps with nothing pressed: the viruses are still far from the ship.
quiet() {
  local score=$1 rules=${2:-2}
  printf '%s\n' 'parvox-replay 1' 'version 0.0.1' "rules $rules" 'seed 99' 'start new' 'initials -' 'date -' \
    "score $score" 'level 1' 'lives 5' 'steps 50' 'ending quit' 'events 1' 'h 0 0' 'end'
}

# Runs the binary in the run folder with no display of any kind; its output goes to $work/said.
game() {
  (cd "$run" && env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 120 ./parvox "$@") > "$work/said" 2>&1
}

expect() {
  local status=$1 text=$2
  shift 2
  game "$@"
  local got=$?
  [ "$got" -eq "$status" ] || fail "parvox $* exited $got, not $status: $(cat "$work/said")"
  grep -qF -- "$text" "$work/said" || fail "parvox $* did not say '$text': $(cat "$work/said")"
}

quiet 0 > "$work/quiet.replay"
quiet 10 > "$work/claims-more.replay"
quiet 0 7 > "$work/other-rules.replay"
head -n 8 "$work/quiet.replay" > "$work/cut.replay"

expect 0 "the replay proves its score" --verify-replay resources/demo.replay
expect 0 "score 0 level 1 lives 5 steps 50" --verify-replay "$work/quiet.replay"
expect 1 "the game went another way" --verify-replay "$work/claims-more.replay"
expect 2 "cut short" --verify-replay "$work/cut.replay"
expect 2 "no such file" --verify-replay "$work/missing.replay"
expect 2 "made with Parvox 0.0.1" --verify-replay "$work/other-rules.replay"

(cd "$run" && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout 60 ./parvox --replay "$work/quiet.replay") \
  > "$work/said" 2>&1
status=$?
[ "$status" -eq 0 ] || fail "watching the short game exited $status: $(cat "$work/said")"
(cd "$run" && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout 60 ./parvox --replay "$work/cut.replay") \
  > "$work/said" 2>&1
status=$?
[ "$status" -eq 2 ] || fail "watching a cut file exited $status, not 2"
grep -qF "cannot be played" "$work/said" || fail "watching a cut file did not say why: $(cat "$work/said")"

[ "$failures" -eq 0 ] && echo "replay checks passed"
exit $((failures > 0))
