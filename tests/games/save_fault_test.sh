#!/bin/bash
# A save killed at each step of the file write, then a run that loads: the slot loads, its
# counter never goes back and the system data reads. The write is stopped by the program's
# own fault hook, so every round is the same on every run. Write failures (a full disk) go
# the same way and show the save error box instead.
#   save_fault_test.sh NAX GAME
set -u
nax="$1"
game="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "save_fault_test: $*" >&2; exit 1; }

root="$work/root"
. "$(dirname "$0")/save_checks.sh"

last_counter=0
last_runs=0
# A run writes three files at start-up (the player's settings among them), then each save
# writes SystemData.dat, its backup and the slot: skips 0 … 8 stop every one of them up to
# the second save.
for point in created partial written synced renamed; do
  for skip in 0 1 2 3 4 5 6 7 8; do
    round="$point:$skip"
    "$nax" --headless --frames 40 --write-root "$root" --write-fault "$round" "$game" \
      2>"$work/kill.stderr"
    status=$?
    [ "$status" = 137 ] || fail "$round: not killed (status $status): $(cat "$work/kill.stderr")"
    load_and_check "$round"
  done
done

# The slot of the first save fails.
for point in created written renamed; do
  round="$point:5:fail"
  "$nax" --headless --frames 3 --write-root "$root" --write-fault "$round" "$game" \
    2>"$work/fail.stderr" || fail "$round: the run failed: $(cat "$work/fail.stderr")"
  grep -q "\[box\]" "$work/fail.stderr" || fail "$round: no save error box: $(cat "$work/fail.stderr")"
  load_and_check "$round"
done
exit 0
