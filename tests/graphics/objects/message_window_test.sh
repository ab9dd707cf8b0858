#!/bin/bash
# Message windows typing Japanese text with ruby, horizontally and vertically, in a real SDL
# window (run under with_xvfb.sh): once typed, the window must show the headless frame pixel
# for pixel.
#   message_window_test.sh PROBE_PROGRAM [SCREENSHOT]   SCREENSHOT: where to keep the capture
set -eu

probe="$1"
source "$(dirname "$0")/../../platform/window_session.sh"

start_program "$probe" "$work"
wait_for "$work/ready"
window="$(xdotool search --sync --name '^nax message window probe$' | head -n 1)"
sleep 0.3
xwd -silent -id "$window" | convert xwd:- "$work/screen.png"
touch "$work/done"
if [ $# -ge 2 ]; then cp "$work/screen.png" "$2"; fi
if ! compare -metric AE "$work/screen.png" "$work/expected.ppm" "$work/difference.png" 2>"$work/differing"; then
  echo "the window does not show the headless frame: $(cat "$work/differing") pixels differ" >&2
  exit 1
fi
finish_program
