#!/bin/bash
# The nax command as a batch run uses it: a headless run of the demo writes its last frame
# and ends when Escape is answered with yes,
# and a folder that is no game ends with one line on standard error and a failure status.
#   nax_command_line_test.sh NAX DEMO_GAME
set -u
nax="$1"
demo="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "nax_command_line_test: $*" >&2; exit 1; }

"$nax" --headless --frames 10 --screenshot "$work/out.png" --write-root "$work/root" "$demo" \
  || fail "the headless demo run failed"
[ "$(identify -format '%w x %h' "$work/out.png")" = "800 x 600" ] || fail "no 800 x 600 screenshot"

# The demo frees its system functions, so Escape asks to end the game; yes ends the run
# long before its last frame (one frame of every 50 kept).
printf '20 key Escape down\n21 key Escape up\n21 answer 1\n' >"$work/input.txt"
"$nax" --headless --frames 400 --input "$work/input.txt" --dump-frames "$work/frames" --every 50 \
  --write-root "$work/root" "$demo" 2>"$work/stderr" || fail "the demo run with Escape failed"
grep -q "ゲームを終了しますか？.*-> 1 (answered)" "$work/stderr" || fail "Escape did not ask to end: $(cat "$work/stderr")"
[ "$(ls "$work/frames" | wc -l)" -le 1 ] || fail "the demo did not end after the answer"

for folder in /no/such/dir "$work"; do
  if "$nax" --headless --write-root "$work/root" "$folder" 2>"$work/stderr"; then
    fail "$folder was played"
  fi
  [ "$(wc -l <"$work/stderr")" -eq 1 ] || fail "not one line of explanation for $folder: $(cat "$work/stderr")"
done

"$nax" --frames x 2>"$work/stderr" && fail "a bad option value was accepted"
"$nax" --help | grep -q -- '--dump-variables' || fail "--help does not list the options"
exit 0
