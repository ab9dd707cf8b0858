#!/bin/bash
# The demo saves after every click and a later run goes on from that save: three clicks in
# one run, then a run without input still shows page 3.
#   demo_resume_test.sh NAX DEMO
set -u
nax="$1"
demo="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "demo_resume_test: $*" >&2; exit 1; }

printf '20 click 10 10\n30 click 10 10\n40 click 10 10\n' >"$work/input.txt"
"$nax" --headless --frames 60 --input "$work/input.txt" --write-root "$work/root" \
  --dump-variables "$work/first.json" "$demo" 2>"$work/stderr" || fail "first run: $(cat "$work/stderr")"
grep -qF '"page": [3]' "$work/first.json" || fail "three clicks did not count: $(cat "$work/first.json")"
[ -f "$work/root/SaveData/Demo.svd" ] || fail "the demo saved nothing"
"$nax" --headless --frames 5 --write-root "$work/root" --dump-variables "$work/second.json" \
  "$demo" 2>"$work/stderr" || fail "second run: $(cat "$work/stderr")"
grep -qF '"page": [3]' "$work/second.json" || fail "the second run did not resume: $(cat "$work/second.json")"
exit 0
