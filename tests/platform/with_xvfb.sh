#!/bin/bash
# Runs a command on an X display of its own: starts Xvfb (it picks a free display number
# itself, so parallel runs never share one), exports DISPLAY, runs the command, and stops
# Xvfb whatever happens. Exits with the command's status.
#   with_xvfb.sh COMMAND [ARGS...]      NAX_XVFB_SCREEN overrides the screen (1024x768x24)
set -u

# Xvfb has no GPU: SDL draws in software and presents without OpenGL. This also keeps
# Mesa out of the process, whose driver is unloaded before LeakSanitizer reports and
# whose leaks could then not be told apart from ours. Set them beforehand to override.
export SDL_RENDER_DRIVER="${SDL_RENDER_DRIVER:-software}"
export SDL_FRAMEBUFFER_ACCELERATION="${SDL_FRAMEBUFFER_ACCELERATION:-0}"

screen="${NAX_XVFB_SCREEN:-1024x768x24}"
display_file="$(mktemp)"
xvfb_pid=""

stop_xvfb() {
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null
    wait "$xvfb_pid" 2>/dev/null
  fi
  rm -f "$display_file"
}
trap stop_xvfb EXIT
trap 'exit 130' INT TERM

unset DISPLAY
Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp 3>"$display_file" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 1 200); do
  [ -s "$display_file" ] && break
  if ! kill -0 "$xvfb_pid" 2>/dev/null; then
    echo "with_xvfb.sh: Xvfb did not start" >&2
    exit 1
  fi
  sleep 0.05
done
if [ ! -s "$display_file" ]; then
  echo "with_xvfb.sh: Xvfb did not report its display" >&2
  exit 1
fi
DISPLAY=":$(tr -d '[:space:]' <"$display_file")"
export DISPLAY

"$@"
exit $?
