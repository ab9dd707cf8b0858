#!/bin/bash
# A game plays looped music through its sound objects: an element of a "snd" variable loads
# and loops a channel, the length is answered in milliseconds, and the recorded output runs
# on over the loop point without a gap. The music is made here with sox and oggenc.
#   scene_sound_test.sh NAX
set -u
nax="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "scene_sound_test: $*" >&2; exit 1; }

data="$work/game/GameData/data0"
mkdir -p "$data/System/etc"
printf 'GameTitle=scene\r\nConfigStartupSkip=TRUE\r\n' >"$data/System/etc/Game.dat"
# 441 Hz: a period is 100 frames, and the loop (from 0.1 s to the end) holds whole periods.
sox -D -V1 -n -r 44100 -c 2 -b 16 "$work/music.wav" synth 2 sine 441 vol 0.5 || fail "sox failed"
oggenc -Q -q 4 "$work/music.wav" -o "$data/music.ogg" || fail "oggenc failed"
vorbiscomment -w -e -t 'COMMENT=*loopsample,0,4400,88200,-1' "$data/music.ogg" || fail "vorbiscomment failed"
cat >"$data/StartUp.s" <<'SCRIPT'
@@reset
@@top
\svar,int,playing,length
\var,snd,music[2]
\scp,music[1]
\l,"music.ogg"
\p,1
\?p
\cal,playing=ResultInt
\tt
\cal,length=ResultInt
\wait,100000
SCRIPT

"$nax" --headless --frames 200 --write-root "$work/root" --dump-variables "$work/dump.json" \
  --audio-out "$work/out.wav" "$work/game" 2>"$work/stderr" || fail "nax failed: $(cat "$work/stderr")"
grep -qF '"playing": [2]' "$work/dump.json" || fail "not looping: $(cat "$work/dump.json")"
grep -qF '"length": [2000]' "$work/dump.json" || fail "length: $(cat "$work/dump.json")"

# From the moment the music is heard (start-up and the stream ring's lead-in come first)
# every sample equals the one a period before it, within the coder's error.
python3 - "$work/out.wav" <<'CHECK' || fail "the recorded music has a gap or is silent"
import array, sys
samples = array.array("h", open(sys.argv[1], "rb").read()[44:])
start = next((i for i, v in enumerate(samples) if abs(v) > 1000), len(samples)) + 200
assert start < 44100 * 2, start
assert len(samples) > start + 44100 * 2 * 4, len(samples)
worst = max(abs(samples[i] - samples[i - 200]) for i in range(start, len(samples)))
loudest = max(abs(samples[i]) for i in range(start, len(samples)))
print("heard from", start, "worst", worst, "loudest", loudest)
sys.exit(0 if worst < 1500 and loudest > 12000 else 1)
CHECK
exit 0
