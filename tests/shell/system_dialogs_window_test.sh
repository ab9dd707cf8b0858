#!/bin/bash
# The exit box over a real window (run under with_xvfb.sh): it must show its Japanese texts
# (the screenshot is kept for a look) and a click on its second button, "exit", must make
# it return 1.
#   system_dialogs_window_test.sh PROBE_PROGRAM SCREENSHOT_PNG
set -eu

probe="$1"
screenshot="$2"
work="$(mktemp -d)"
probe_pid=""
cleanup() {
  if [ -n "$probe_pid" ]; then kill "$probe_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy

"$probe" "$work" &
probe_pid=$!
for _ in $(seq 1 200); do
  [ -e "$work/box-shown" ] && break
  kill -0 "$probe_pid" 2>/dev/null || { echo "the probe ended before showing the box" >&2; exit 1; }
  sleep 0.05
done
[ -e "$work/box-shown" ] || { echo "the box was never shown" >&2; exit 1; }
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
  kill -0 "$probe_pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$probe_pid" 2>/dev/null; then
  echo "the box did not close after the click at $x,$y" >&2
  exit 1
fi
status=0
wait "$probe_pid" || status=$?
probe_pid=""
exit "$status"
