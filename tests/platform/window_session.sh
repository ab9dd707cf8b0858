# Sourced by the tests that drive one program in a real window (under with_xvfb.sh): a work
# folder removed at exit, the program started in the background and killed at exit if it
# still runs, and waits on the files it writes.

export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy
work="$(mktemp -d)"
program_pid=""

end_session() {
  if [ -n "$program_pid" ]; then kill "$program_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap end_session EXIT

start_program() {  # COMMAND [ARGS...]
  "$@" &
  program_pid=$!
}

program_running() {
  [ -n "$program_pid" ] && kill -0 "$program_pid" 2>/dev/null
}

wait_for() {  # FILE: one the program writes
  for _ in $(seq 1 200); do
    [ -e "$1" ] && return 0
    program_running || { echo "the program ended before writing $1" >&2; return 1; }
    sleep 0.05
  done
  echo "timed out waiting for $1" >&2
  return 1
}

# WINDOW EXPECTED_IMAGE COMPLAINT [SHOT_FILE]: fails unless the window shows the image pixel
# for pixel; SHOT_FILE is written once the screenshot is taken (a program may wait for it).
expect_window_shows() {
  xwd -silent -id "$1" | convert xwd:- "$work/screen.png"
  if [ -n "${4:-}" ]; then touch "$4"; fi
  if ! compare -metric AE "$work/screen.png" "$2" "$work/difference.png" 2>"$work/differing"; then
    echo "$3: $(cat "$work/differing") pixels differ" >&2
    return 1
  fi
}

finish_program() {  # ends with the program's exit status
  local status=0
  wait "$program_pid" || status=$?
  program_pid=""
  return "$status"
}
