#!/bin/bash
# The demo's scene, replayed headless: a click ends the first line, the game saves at its
# question, the sound holds the looping music and the voice over it, and a later run goes
# on at the question, where either button leads to its own branch.
#   demo_scene_test.sh NAX DEMO
set -u
nax="$1"
demo="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "demo_scene_test: $*" >&2; exit 1; }
value() { grep -o "\"$2\": \[[^]]*\]" "$1"; }  # JSON_FILE NAME
rms() { sox "$work/sound.wav" -n trim "$1" 0.4 stat 2>&1 | awk '/RMS +amplitude/ {print $3}'; }

printf '150 click 700 100\n' >"$work/first.txt"
"$nax" --headless --frames 300 --input "$work/first.txt" --write-root "$work/root" \
  --audio-out "$work/sound.wav" --dump-variables "$work/first.json" "$demo" 2>"$work/stderr" \
  || fail "first run: $(cat "$work/stderr")"
[ -f "$work/root/SaveData/Demo.svd" ] || fail "the demo did not save at its question"
[ "$(value "$work/first.json" answered)" = '"answered": [0]' ] || fail "answered before the question"
grep -q "question ready" "$work/root/ERRORLOG.txt" || fail "the question was not reached"
music="$(rms 1.2)"
voiced="$(rms 2.2)"
awk -v m="$music" -v v="$voiced" 'BEGIN { exit !(m > 0.02 && v > 2 * m) }' \
  || fail "no music ($music) or no voice over it ($voiced)"

# Two later runs from the same save, one for each button.
cp -r "$work/root" "$work/other-root"
for choice in "walk 400 194 root" "stay 400 264 other-root"; do
  set -- $choice
  printf '20 move %s %s\n30 click %s %s\n' "$2" "$3" "$2" "$3" >"$work/input.txt"
  "$nax" --headless --frames 60 --input "$work/input.txt" --write-root "$work/$4" \
    --dump-variables "$work/$1.json" "$demo" 2>"$work/stderr" || fail "$1 run: $(cat "$work/stderr")"
  [ "$(value "$work/$1.json" answer)" = "\"answer\": [\"$1\"]" ] \
    || fail "the $1 button did not lead to its branch: $(value "$work/$1.json" answer)"
  [ "$(value "$work/$1.json" runs)" = '"runs": [2]' ] || fail "the run count was not kept"
done
exit 0
