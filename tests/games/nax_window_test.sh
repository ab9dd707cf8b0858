#!/bin/bash
# nax in a real window (run under with_xvfb.sh), playing the demo: clicks made with
# xdotool reach the engine's input (recorded with --record, in game pixels) and the game,
# which reaches its question; there, with the pointer outside every button and nothing
# moving (the game says so in ERRORLOG.txt), the window shows the frame a headless run
# shows at that point; a click on a button takes its branch. The window carries the
# game's icon.
#   nax_window_test.sh NAX GAME
set -u
nax="$1"
game="$2"
source "$(dirname "$0")/../platform/window_session.sh"
fail() { echo "nax_window_test: $*" >&2; exit 1; }
reached() { grep -q "$1" "$work/window-root/ERRORLOG.txt" 2>/dev/null; }

printf '150 click 700 100\n' >"$work/input.txt"
"$nax" --headless --frames 300 --input "$work/input.txt" --screenshot "$work/headless.png" \
  --write-root "$work/headless-root" "$game" || fail "the headless run failed"

start_program "$nax" --frames 100000 --record "$work/recorded.txt" --write-root "$work/window-root" \
  --dump-variables "$work/window.json" "$game"
window="$(timeout 60 xdotool search --sync --onlyvisible --classname nax | head -n 1)"
[ -n "$window" ] || fail "no window appeared"
xprop -id "$window" _NET_WM_ICON | grep -q 'Icon (32 x 32)' || fail "the window does not carry the game's icon"
# Outside the buttons a click only moves the text on.
for _ in $(seq 1 150); do
  reached "question ready" && break
  program_running || fail "the game ended before its question"
  xdotool mousemove --window "$window" 700 100 click 1
  sleep 0.2
done
reached "question ready" || fail "the game did not reach its question"
sleep 0.2
xwd -silent -id "$window" | convert xwd:- "$work/window.png"
xdotool mousemove --window "$window" 400 264 click 1
for _ in $(seq 1 100); do
  grep -q "answered" "$work/window-root/ERRORLOG.txt" && break
  sleep 0.05
done
kill -TERM "$program_pid"  # the orderly shutdown writes the variables

differing="$(compare -metric AE "$work/window.png" "$work/headless.png" null: 2>&1)"
[ "$differing" = "0" ] || fail "the window differs from the headless frame in $differing pixels"
grep -Eq '^[0-9]+ down 700 100( left)?$' "$work/recorded.txt" \
  || fail "the click was not recorded: $(cat "$work/recorded.txt")"
finish_program || fail "nax in a window ended with a failure"
grep -q '"answer": \["stay"\]' "$work/window.json" \
  || fail "the button did not take its branch: $(grep '"answer"' "$work/window.json")"
exit 0
