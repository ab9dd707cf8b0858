#!/bin/bash
# Display objects in a real window (run under with_xvfb.sh): once the game has typed its
# Japanese text and waits on its buttons (it says so in ERRORLOG.txt, and nothing moves
# from there), the window shows the frame a headless run shows at that point; a click made
# with xdotool on the buttons ends the wait with the later of the two.
#   display_objects_window_test.sh NAX GAME
set -u
nax="$1"
game="$2"
source "$(dirname "$0")/../platform/window_session.sh"
fail() { echo "display_objects_window_test: $*" >&2; exit 1; }

"$nax" --headless --frames 40 --screenshot "$work/headless.png" --write-root "$work/headless-root" \
  "$game" || fail "the headless run failed"

start_program "$nax" --frames 300 --write-root "$work/window-root" \
  --dump-variables "$work/window.json" "$game"
window="$(timeout 60 xdotool search --sync --onlyvisible --classname nax | head -n 1)"
[ -n "$window" ] || fail "no window appeared"
xdotool mousemove --window "$window" 700 500  # outside every hit area
wait_for "$work/window-root/ERRORLOG.txt" || fail "the game did not reach its buttons"
for _ in $(seq 1 100); do
  grep -q "buttons ready" "$work/window-root/ERRORLOG.txt" && break
  sleep 0.05
done
grep -q "buttons ready" "$work/window-root/ERRORLOG.txt" || fail "no marker in ERRORLOG.txt"
xwd -silent -id "$window" | convert xwd:- "$work/window.png"
xdotool mousemove --window "$window" 50 20 click 1
finish_program || fail "nax in a window ended with a failure"

differing="$(compare -metric AE "$work/window.png" "$work/headless.png" null: 2>&1)"
[ "$differing" = "0" ] || fail "the window differs from the headless frame in $differing pixels"
grep -q '"clicked": \["second"\]' "$work/window.json" \
  || fail "the click did not end the button wait: $(cat "$work/window.json")"
exit 0
