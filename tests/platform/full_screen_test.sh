#!/bin/bash
# A real SDL window (run under with_xvfb.sh, which has no window manager): going full
# screen and back leaves the window showing the presented frame pixel for pixel.
#   full_screen_test.sh PROBE_PROGRAM
set -eu

probe="$1"
source "$(dirname "$0")/window_session.sh"

start_program "$probe" "$work" toggle
wait_for "$work/ready"
window="$(xdotool search --sync --name '^nax window probe$' | head -n 1)"

expect_window_shows "$window" "$work/expected.ppm" \
  "after full screen and back the window does not show the frame" "$work/seen"
finish_program
