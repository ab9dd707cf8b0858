#!/bin/bash
# A probe built on cell_frame_probe.h, in a real SDL window (run under with_xvfb.sh): once
# its picture is final, the window must show the headless frame pixel for pixel.
#   cell_frame_test.sh PROBE_PROGRAM CAPTION [SCREENSHOT]   SCREENSHOT: where to keep the capture
set -eu

probe="$1"
caption="$2"
source "$(dirname "$0")/window_session.sh"

start_program "$probe" "$work"
wait_for "$work/ready"
window="$(xdotool search --sync --name "^$caption\$" | head -n 1)"
sleep 0.3
expect_window_shows "$window" "$work/expected.ppm" "the window does not show the headless frame" \
  "$work/done" || status=$?
if [ $# -ge 3 ]; then cp "$work/screen.png" "$3"; fi
[ "${status:-0}" = 0 ]
finish_program
