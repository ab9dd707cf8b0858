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
shown=0
window_shows "$window" "$work/expected.ppm" || shown=$?
touch "$work/done"
if [ "$shown" != 0 ]; then
  echo "the window does not show the headless frame: $(cat "$work/differing") pixels differ" >&2
  exit 1
fi
finish_program
