#!/bin/bash
# SIGTERM and SIGHUP end a run through the orderly shutdown: the player's settings are
# written and the backup save is removed, with no close box asked.
#   signal_shutdown_test.sh NAX GAME
set -u
nax="$1"
game="$2"
work="$(mktemp -d)"
trap 'kill -KILL $(jobs -p) 2>/dev/null; rm -rf "$work"' EXIT
fail() { echo "signal_shutdown_test: $*" >&2; exit 1; }

for signal in TERM HUP; do
  root="$work/$signal"
  settings="$root/GameData/System/config.txt"
  mkdir -p "$root/SaveData"
  echo backup >"$root/SaveData/BackUpSaveData.svd"
  "$nax" --headless --frames 2000000000 --write-root "$root" "$game" 2>"$work/$signal.stderr" &
  pid=$!
  # Start-up writes the settings once; the handlers are in place before that.
  for _ in $(seq 600); do [ -e "$settings" ] && break; sleep 0.05; done
  [ -e "$settings" ] || fail "$signal: the game did not start: $(cat "$work/$signal.stderr")"
  rm "$settings"
  kill -"$signal" "$pid"
  wait "$pid"
  status=$?
  [ "$status" = 0 ] || fail "$signal: exit status $status: $(cat "$work/$signal.stderr")"
  [ -e "$settings" ] || fail "$signal: the settings were not saved at shutdown"
  [ -e "$root/SaveData/BackUpSaveData.svd" ] && fail "$signal: the backup save is still there"
  grep -q "\[box\]" "$work/$signal.stderr" && fail "$signal: a box was shown: $(cat "$work/$signal.stderr")"
done
exit 0
