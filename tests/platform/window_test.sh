#!/bin/bash
# A real SDL window (run under with_xvfb.sh): the presented frame must reach the screen
# pixel for pixel, and clicks made with xdotool must reach the event queue in game
# pixels, also after the window is resized and the frame letterboxed.
#   window_test.sh PROBE_PROGRAM
set -eu

probe="$1"
source "$(dirname "$0")/window_session.sh"

start_program "$probe" "$work"
wait_for "$work/ready"
window="$(xdotool search --sync --name '^nax window probe$' | head -n 1)"

expect_window_shows "$window" "$work/expected.ppm" "the window does not show the presented frame"

# 1:1, then twice the game size with the frame filling the window.
xdotool mousemove --window "$window" 10 20 click 1
wait_for "$work/clicked"
xdotool windowsize "$window" 640 480
xdotool mousemove --window "$window" 201 121 click 3

# The boxes: Enter presses the focused button; typed text goes into the input box.
wait_for "$work/message-box"
sleep 0.5
xwd -silent -id "$window" | convert xwd:- "${NAX_BOX_SCREENSHOT:-$work/box.png}"
xdotool key Return
wait_for "$work/input-box"
sleep 0.5
xdotool key End type abc
xdotool key Return

finish_program
