#!/bin/bash
# The engine shell driven by scripted window events, checked through the variable dump:
# a stall moves the game's clock by at most 5000 ms, the close box's back-to-title button
# resets the game and keeps it running, a script dropped from a data folder starts at its
# top, and a file dropped from outside only gets a notice.
#   shell_cases_test.sh NAX GAME
set -u
nax="$1"
game="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "shell_cases_test: $*" >&2; exit 1; }

# run NAME FRAMES INPUT-LINES...: plays the game headless with those input lines (and the
# options in $options).
options=""
run() {
  local name="$1" frames="$2"
  shift 2
  printf '%s\n' "$@" >"$work/$name.input"
  "$nax" $options --headless --frames "$frames" --input "$work/$name.input" --write-root "$work/$name-root" \
    --dump-variables "$work/$name.json" "$game" 2>"$work/$name.stderr" || fail "$name: nax failed: $(cat "$work/$name.stderr")"
}
expect() {  # expect NAME VARIABLE VALUE
  grep -q "\"$2\": \[$3\]" "$work/$1.json" || fail "$1: expected $2 = $3 in $(cat "$work/$1.json")"
}

run calm 40
expect calm ticks 0
run stall 40 "10 stall 60000"
expect stall ticks 1

run close 20 "5 close" "5 answer 0"
expect close resets 1
run cancel 20 "5 close" "5 answer -1"
expect cancel resets 0

run drop 20 "5 drop $game/GameData/data0/Dropped.s"
expect drop drops 1
touch "$work/outside.s"
run outside 20 "5 drop $work/outside.s"
expect outside drops 0
grep -q 'パッケージディレクトリ外のファイルは読み込めません。' "$work/outside.stderr" || fail "no notice for an outside file"

# The debug hot key 1 asks to reset, once per press, and only with --debug.
run nodebug 20 "5 key 1 down" "5 answer 1" "8 key 1 up"
expect nodebug resets 0
options="--debug"
run debugkey 20 "5 key 1 down" "5 answer 1" "8 key 1 up"
expect debugkey resets 1
[ "$(grep -c 'リセット（デバッグモード）' "$work/debugkey.stderr")" = 1 ] || fail "the reset box came more than once"
exit 0
