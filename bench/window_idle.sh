#!/bin/bash
# What a window costs while its picture stands still: the share of one core and the
# resident memory of the program over 5 s, for a still game (nax on the demo's first
# screen, waiting for a click) and for a frame whose only change is a 32 x 32 cursor
# redrawn every frame; each with the renderer SDL picks and with the software renderer
# (the player's SurfaceMemory 1). Needs Xvfb, xdotool. Prints one line per case.
#   window_idle.sh NAX GAME CURSOR_PROBE
set -eu

here="$(cd "$(dirname "$0")" && pwd)"
if [ -z "${DISPLAY_FOR_IDLE_BENCH:-}" ]; then
  # A display of our own; the software choice is left to the program, not to SDL's
  # environment variables that with_xvfb.sh sets for the tests.
  export DISPLAY_FOR_IDLE_BENCH=1
  exec "$here/../tests/platform/with_xvfb.sh" env -u SDL_RENDER_DRIVER -u SDL_FRAMEBUFFER_ACCELERATION \
    "$0" "$@"
fi

nax="$1"
game="$2"
probe="$3"
seconds=5
export SDL_AUDIODRIVER=dummy
work="$(mktemp -d)"
pid=""
cleanup() {
  if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

cpu_ticks() {  # PID: user + system clock ticks so far
  sed 's/^.*) //' "/proc/$1/stat" | awk '{ print $12 + $13 }'
}

measure() {  # LABEL COMMAND...
  local label="$1"
  shift
  "$@" >"$work/out.txt" 2>&1 &
  pid=$!
  if ! timeout 30 xdotool search --sync --onlyvisible --pid "$pid" >/dev/null 2>&1; then
    echo "window_idle: $label: no window appeared" >&2
    cat "$work/out.txt" >&2
    exit 1
  fi
  sleep 1  # past start-up and the first frames
  local before after
  before="$(cpu_ticks "$pid")"
  sleep "$seconds"
  after="$(cpu_ticks "$pid")"
  local rss gl
  rss="$(awk '/^VmRSS:/ { printf "%.0f", $2 / 1024 }' "/proc/$pid/status")"
  gl="$(grep -qE '/lib(GL|GLX|EGL)[^/]*\.so|_dri\.so' "/proc/$pid/maps" && echo yes || echo no)"
  awk -v label="$label" -v ticks="$((after - before))" -v hz="$(getconf CLK_TCK)" -v s="$seconds" \
    -v rss="$rss" -v gl="$gl" \
    'BEGIN { printf "%-34s %5.1f %% of a core  %4d MB resident  OpenGL loaded: %s\n",
             label, ticks * 100 / (hz * s), rss, gl }'
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  pid=""
}

# The player's settings live in the write root; SurfaceMemory 1 asks for the software renderer.
mkdir -p "$work/default" "$work/software/GameData/System" "$work/probe-game"
printf 'SurfaceMemory=1\r\n' >"$work/software/GameData/System/config.txt"

echo "window_idle: ${seconds} s per case under Xvfb"
measure "still game, default renderer" "$nax" --write-root "$work/default" "$game"
measure "still game, software renderer" "$nax" --write-root "$work/software" "$game"
measure "32 x 32 cursor, default renderer" "$probe" "$work/probe-game" "$work/default"
measure "32 x 32 cursor, software renderer" "$probe" "$work/probe-game" "$work/default" --software
