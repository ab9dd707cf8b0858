#!/bin/bash
# nax in a real window (run under with_xvfb.sh): the window shows the same frame as a
# headless run of the same game, and a click made with xdotool reaches the engine's input
# (it is recorded with --record, in game pixels) and the game (the demo counts it).
#   nax_window_test.sh NAX GAME
set -u
nax="$1"
game="$2"
work="$(mktemp -d)"
nax_pid=""
cleanup() {
  if [ -n "$nax_pid" ]; then kill "$nax_pid" 2>/dev/null; fi
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "nax_window_test: $*" >&2; exit 1; }
export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy

"$nax" --headless --frames 20 --screenshot "$work/headless.png" --write-root "$work/headless-root" "$game" \
  || fail "the headless run failed"

"$nax" --frames 400 --record "$work/recorded.txt" --write-root "$work/window-root" \
  --dump-variables "$work/window.json" "$game" &
nax_pid=$!
window="$(timeout 60 xdotool search --sync --onlyvisible --classname nax | head -n 1)"
[ -n "$window" ] || fail "no window appeared"
sleep 1
xdotool mousemove --window "$window" 123 45 click 1
xwd -silent -id "$window" | convert xwd:- "$work/window.png"
wait "$nax_pid" || fail "nax in a window ended with a failure"
nax_pid=""

differing="$(compare -metric AE "$work/window.png" "$work/headless.png" null: 2>&1)"
[ "$differing" = "0" ] || fail "the window differs from the headless frame in $differing pixels"
grep -Eq '^[0-9]+ down 123 45( left)?$' "$work/recorded.txt" \
  || fail "the click was not recorded: $(cat "$work/recorded.txt")"
grep -q '"clicks": \[1\]' "$work/window.json" || fail "the game did not count the click: $(cat "$work/window.json")"
exit 0
