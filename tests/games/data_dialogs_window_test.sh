#!/bin/bash
# The dialogs of the data objects in a real window (run under with_xvfb.sh): a Japanese
# clipboard text goes through the desktop and back, the text window is confirmed by typing,
# and the colour chooser, file chooser, memo and text boxes are each drawn (the screenshots
# are kept for a look) and closed with Escape. The Enter that confirmed the text window must
# not confirm the text box as well.
#   data_dialogs_window_test.sh NAX GAME SCREENSHOT_FOLDER
set -u
nax="$1"
game="$2"
shots="$3"
source "$(dirname "$0")/../platform/window_session.sh"
fail() { echo "data_dialogs_window_test: $*" >&2; exit 1; }

mkdir -p "$shots"
start_program "$nax" --frames 2000 --write-root "$work/root" --dump-variables "$work/dump.json" "$game"
window="$(timeout 60 xdotool search --sync --onlyvisible --classname nax | head -n 1)"
[ -n "$window" ] || fail "no window appeared"
xdotool mousemove --window "$window" 10 10
for shot in text colour open memo textbox; do
  sleep 1.5  # a few turns of the modal loop, so the window's font holds its characters
  xwd -silent -id "$window" | convert xwd:- "$shots/$shot.png"
  if [ "$shot" = text ]; then
    xdotool type --delay 50 "abc"
    xdotool key Return
  else
    xdotool key Escape
  fi
done
for _ in $(seq 1 100); do
  program_running || break
  sleep 0.1
done
program_running && fail "the game did not end after its dialogs"
finish_program || fail "nax in a window ended with a failure"

for expected in '"pasted": ["日本語のクリップボード"]' '"confirmed": [1]' '"entered": ["abc"]' \
                '"colourConfirmed": [0]' '"memoConfirmed": [0]' '"boxConfirmed": [0]'; do
  grep -qF -- "$expected" "$work/dump.json" || fail "expected $expected in $(cat "$work/dump.json")"
done
exit 0
