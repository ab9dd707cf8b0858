#!/bin/bash
# Plays one game case headless and checks what it expects. A case is a folder under
# tests/games/cases/ holding:
#   case.txt      "game = NAME" (a test game beside cases/, or the case's own GameData/),
#                 "frames = N", optionally "options = ..." and "tolerance = N" (per channel,
#                 for expected.png); lines starting with "#" say what the case shows
#   input.txt     optional --input lines; ${GAME} and ${WORK} stand for the game folder and
#                 a scratch folder of the run
#   expected.txt  "NAME = VALUE" (a variable of the dump), "stderr: TEXT" (standard error
#                 holds the text), "stderr once: TEXT" (exactly one line does),
#                 "errorlog: TEXT" (ERRORLOG.txt holds it)
#   expected.png  optional: the last frame, within the tolerance
#   run_case.sh NAX CASE_SOURCE_DIR GAMES_BUILD_DIR
set -u
nax="$1"
case_dir="$2"
games="$3"
name="$(basename "$case_dir")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "game case $name: $*" >&2; exit 1; }

setting() { sed -n "s/^$1 *= *//p" "$case_dir/case.txt" | head -1; }
game_name="$(setting game)"
if [ -n "$game_name" ]; then game="$games/$game_name"; else game="$games/cases/$name"; fi
[ -d "$game/GameData" ] || fail "no game at $game"
frames="$(setting frames)"
read -r -a options <<<"$(setting options)"

args=(--headless --frames "${frames:-40}" --write-root "$work/root" --dump-variables "$work/dump.json"
      --screenshot "$work/last.png")
if [ -f "$case_dir/input.txt" ]; then
  sed -e "s#\${GAME}#$game#g" -e "s#\${WORK}#$work#g" "$case_dir/input.txt" >"$work/input.txt"
  args+=(--input "$work/input.txt")
fi
"$nax" "${options[@]}" "${args[@]}" "$game" 2>"$work/stderr" || fail "nax failed: $(cat "$work/stderr")"

while IFS= read -r line || [ -n "$line" ]; do
  case "$line" in
    ""|"#"*) ;;
    "stderr once: "*)
      [ "$(grep -cF -- "${line#stderr once: }" "$work/stderr")" = 1 ] || fail "not once on stderr: $line" ;;
    "stderr: "*) grep -qF -- "${line#stderr: }" "$work/stderr" || fail "not on stderr: $line" ;;
    "errorlog: "*)
      iconv -f CP932 -t UTF-8 "$work/root/ERRORLOG.txt" 2>/dev/null | grep -qF -- "${line#errorlog: }" \
        || fail "not in ERRORLOG.txt: $line" ;;
    *" = "*)
      grep -qF -- "\"${line%% = *}\": [${line#* = }]" "$work/dump.json" \
        || fail "expected ${line} in $(cat "$work/dump.json")" ;;
    *) fail "cannot read the expectation: $line" ;;
  esac
done <"$case_dir/expected.txt"

if [ -f "$case_dir/expected.png" ]; then
  tolerance="$(setting tolerance)"
  differing="$(compare -metric AE -fuzz "${tolerance:-0}" "$case_dir/expected.png" "$work/last.png" null: 2>&1)"
  [ "$differing" = 0 ] || fail "$differing pixels differ from expected.png"
fi
exit 0
