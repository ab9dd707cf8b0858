#!/bin/sh
# Regenerates the demo's binary art: pictures with ImageMagick, music and a voice-like clip
# with sox and oggenc.
set -e
DATA="$(cd "$(dirname "$0")" && pwd)/source/GameData/data0"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

# The window icon: a speech bubble, 32 and 16 pixels, 32 bits with alpha.
cd "$DATA/System/etc"
convert -size 32x32 xc:none -fill '#4b3a9e' -draw 'roundrectangle 1,2 30,23 6,6' \
  -draw 'polygon 8,22 8,30 16,22' -fill white -draw 'circle 9,12 11,12' \
  -draw 'circle 16,12 18,12' -draw 'circle 23,12 25,12' \
  -define icon:auto-resize=32,16 icon.ico

# An evening harbour: sky, sea and a pier.
mkdir -p "$DATA/bg" "$DATA/chara" "$DATA/ui" "$DATA/bgm" "$DATA/voice"
convert -size 800x360 gradient:'#f4b183-#6a4c93' \
  \( -size 800x240 gradient:'#2d5f8a-#10263d' \) -append \
  -fill '#fff3c4' -draw 'circle 600,300 600,262' \
  -fill '#3b2a20' -draw 'rectangle 0,420 330,444' -draw 'rectangle 40,444 56,600' \
  -draw 'rectangle 260,444 276,600' -quality 90 "$DATA/bg/harbour.jpg"

# A figure in a coat, with alpha.
convert -size 260x480 xc:none -fill '#1f1a24' -draw 'ellipse 130,84 60,62 0,360' \
  -fill '#f2d3b8' -draw 'circle 130,96 130,50' \
  -fill '#2f2f46' -draw 'polygon 60,470 90,150 170,150 200,470' \
  -fill '#c8404e' -draw 'rectangle 112,150 148,176' "$DATA/chara/aoi.png"

# The message window's frame.
convert -size 760x170 xc:none -fill '#10142ccc' -stroke '#d8c8a0' -strokewidth 3 \
  -draw 'roundrectangle 2,2 757,167 14,14' "$DATA/ui/window.png"

# The choice buttons: dark at rest, lit under the pointer. Their animation is the text
# description ui/choice.b.txt, which the game build turns into ui/choice.b.
for state in off on; do
  if [ $state = off ]; then fill='#1c2448e0'; else fill='#5a6ab8f0'; fi
  convert -size 320x48 xc:none -fill "$fill" -stroke '#d8c8a0' -strokewidth 2 \
    -draw 'roundrectangle 1,1 318,46 10,10' "$DATA/ui/choice_$state.png"
done
# The caption layer's stand-in picture: the button's typed caption replaces it.
convert -size 4x4 xc:none "$DATA/ui/caption.png"

# Eight seconds of an A-minor pad, looped from the first second to the end.
sox -n -r 44100 -c 2 -b 16 "$WORK/theme.wav" synth 8 sine 220 sine 261.63 sine 329.63 \
  remix 1,2,3 1,2,3 fade q 0.5 8 0 gain -12
oggenc -Q -q 3 -c 'COMMENT=*loopsample,0,44100,352800,-1' "$WORK/theme.wav" \
  -o "$DATA/bgm/theme.ogg"

# A voice-like clip: a warbling tone in syllables.
sox -n -r 22050 -c 1 -b 16 "$WORK/voice.wav" synth 1.6 sine 180-260 tremolo 6 90 \
  fade q 0.05 1.6 0.2 gain -6
oggenc -Q -q 2 "$WORK/voice.wav" -o "$DATA/voice/aoi_001.ogg"
