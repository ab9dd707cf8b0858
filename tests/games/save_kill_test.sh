#!/bin/bash
# By hand, not in CI: a game that saves one slot every frame is killed with SIGKILL at a
# random moment, COUNT times, and after each kill a fresh run loads the slot. Every round
# must load (no box), the counter must never go back and the system data must read.
#   save_kill_test.sh NAX GAME [COUNT]     (GAME: the built tests/games/save_game)
set -u
nax="$1"
game="$2"
count="${3:-100}"
work="$(mktemp -d)"
trap 'kill -KILL $(jobs -p) 2>/dev/null; rm -rf "$work"' EXIT
fail() { echo "save_kill_test: $*" >&2; exit 1; }

root="$work/root"
. "$(dirname "$0")/save_checks.sh"
last_counter=0
last_runs=0
killed_in_save=0
for round in $(seq "$count"); do
  "$nax" --headless --frames 2000000000 --write-root "$root" "$game" 2>/dev/null &
  pid=$!
  # Start-up takes a moment; the kill lands anywhere from before the first save to deep
  # into the loop.
  sleep "$((RANDOM % 1500 / 1000)).$(printf '%03d' $((RANDOM % 1000)))"
  kill -KILL "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  ls -a "$root/SaveData" 2>/dev/null | grep -q '\.~nax' && killed_in_save=$((killed_in_save + 1))
  load_and_check "round $round"
done
echo "save_kill_test: $count rounds, all loaded; killed inside a write: $killed_in_save;" \
  "last counter $last_counter"
