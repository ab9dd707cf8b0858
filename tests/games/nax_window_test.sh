#!/bin/bash
# nax in a real window (run under with_xvfb.sh): the window shows the same frame as a
# headless run of the same game, and a click made with xdotool reaches the engine's input
# (it is recorded with --record, in game pixels) and the game (the demo counts it). The
# window carries the game's icon.
#   nax_window_test.sh NAX GAME
set -u
nax="$1"
game="$2"
source "$(dirname "$0")/../platform/window_session.sh"
fail() { echo "nax_window_test: $*" >&2; exit 1; }

"$nax" --headless --frames 20 --screenshot "$work/headless.png" --write-root "$work/headless-root" "$game" \
  || fail "the headless run failed"

start_program "$nax" --frames 400 --record "$work/recorded.txt" --write-root "$work/window-root" \
  --dump-variables "$work/window.json" "$game"
window="$(timeout 60 xdotool search --sync --onlyvisible --classname nax | head -n 1)"
[ -n "$window" ] || fail "no window appeared"
sleep 1
xprop -id "$window" _NET_WM_ICON | grep -q 'Icon (32 x 32)' || fail "the window does not carry the game's icon"
xdotool mousemove --window "$window" 123 45 click 1
xwd -silent -id "$window" | convert xwd:- "$work/window.png"
finish_program || fail "nax in a window ended with a failure"

differing="$(compare -metric AE "$work/window.png" "$work/headless.png" null: 2>&1)"
[ "$differing" = "0" ] || fail "the window differs from the headless frame in $differing pixels"
grep -Eq '^[0-9]+ down 123 45( left)?$' "$work/recorded.txt" \
  || fail "the click was not recorded: $(cat "$work/recorded.txt")"
grep -q '"clicks": \[1\]' "$work/window.json" || fail "the game did not count the click: $(cat "$work/window.json")"
exit 0
