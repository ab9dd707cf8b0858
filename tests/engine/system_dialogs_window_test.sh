#!/bin/bash
# The exit box over a real window (run under with_xvfb.sh): it must show its Japanese texts
# (the screenshot is kept for a look) and a click on its second button, "exit", must make
# it return 1.
#   system_dialogs_window_test.sh PROBE_PROGRAM SCREENSHOT_PNG
set -eu

probe="$1"
screenshot="$2"
source "$(dirname "$0")/../platform/window_session.sh"

start_program "$probe" "$work"
wait_for "$work/box-shown"
window="$(xdotool search --sync --name '^nax system dialogs probe$' | head -n 1)"
sleep 0.5  # a few turns of the modal loop, so the box's font holds every character

mkdir -p "$(dirname "$screenshot")"
xwd -silent -id "$window" | convert xwd:- "$screenshot"
convert "$screenshot" "$work/box.ppm"
read -r x y < <("$probe" --button 1 "$work/box.ppm")
xdotool mousemove --window "$window" "$x" "$y"
sleep 0.2
xdotool click 1

for _ in $(seq 1 100); do
  program_running || break
  sleep 0.1
done
if program_running; then
  echo "the box did not close after the click at $x,$y" >&2
  exit 1
fi
finish_program
