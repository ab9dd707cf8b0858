#!/bin/bash
# Cell-list frames with Japanese text in a real SDL window (run under with_xvfb.sh): after
# frames that sent only the changed band's rows, the window must show the headless frame
# pixel for pixel.
#   cell_list_window_test.sh PROBE_PROGRAM
set -eu

probe="$1"
source "$(dirname "$0")/../../platform/window_session.sh"

start_program "$probe" "$work"
wait_for "$work/ready"
window="$(xdotool search --sync --name '^nax cell list probe$' | head -n 1)"
sleep 0.3
expect_window_shows "$window" "$work/expected.ppm" "the window does not show the headless frame" \
  "$work/done"
finish_program
