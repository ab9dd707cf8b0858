# Sourced by the save crash tests: a run that loads the save game's slot, and the checks that
# it loaded (no box), that its counter never went back and that the system data read (the
# start count grew). Needs nax, game, work, root, last_counter and last_runs set, and fail.
load_and_check() {
  "$nax" --headless --frames 1 --write-root "$root" --dump-variables "$work/dump.json" "$game" \
    2>"$work/load.stderr" || fail "$1: the loading run failed: $(cat "$work/load.stderr")"
  grep -q "\[box\]" "$work/load.stderr" && fail "$1: a box in the loading run: $(cat "$work/load.stderr")"
  local counter runs
  counter="$(dumped_value counter)"
  runs="$(dumped_value runs)"
  [ -n "$counter" ] && [ -n "$runs" ] || fail "$1: no values in $(cat "$work/dump.json")"
  [ "$counter" -ge "$last_counter" ] || fail "$1: the counter went back from $last_counter to $counter"
  [ "$runs" -gt "$last_runs" ] || fail "$1: the system data did not read (runs $runs after $last_runs)"
  last_counter="$counter"
  last_runs="$runs"
}

dumped_value() { grep -o "\"$1\": \[[0-9-]*\]" "$work/dump.json" | grep -o '[0-9-]*]' | tr -d ']'; }
