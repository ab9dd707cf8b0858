#!/bin/bash
# Scripted clicks reach a game through its bindings: a click wait ends with the time it had
# left, a click in the dead time after the window becomes active again is ignored, and a
# drag of 16 pixels is no click.
#   input_cases_test.sh NAX GAME
set -u
nax="$1"
game="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "input_cases_test: $*" >&2; exit 1; }

run() {  # run NAME INPUT-LINES...
  local name="$1"
  shift
  printf '%s\n' "$@" >"$work/$name.input"
  "$nax" --headless --frames 80 --input "$work/$name.input" --write-root "$work/$name-root" \
    --dump-variables "$work/$name.json" "$game" 2>"$work/$name.stderr" || fail "$name: nax failed: $(cat "$work/$name.stderr")"
}
expect() {  # expect NAME VARIABLE VALUE
  grep -q "\"$2\": \[$3\]" "$work/$1.json" || fail "$1: expected $2 = $3 in $(cat "$work/$1.json")"
}

# Frames are 26 ms apart. The wait starts in frame 1 and counts down in frames 2-20; the
# button comes up in frame 21, whose step takes the click before it moves time on.
run click "20 click 100 100"
expect click remaining 506
expect click clicks 0

run focus "20 click 100 100" "40 focus 0" "41 focus 1" "43 click 10 10" "60 click 10 10"
expect focus clicks 1

run drag "20 click 100 100" "40 down 10 10" "41 move 26 10" "42 up 26 10" "50 down 10 10" "51 up 25 10"
expect drag clicks 1
exit 0
