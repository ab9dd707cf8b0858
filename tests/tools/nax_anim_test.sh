#!/bin/sh
# nax-anim builds a description, dumps it back, rebuilds the dump byte for byte, renders
# frames of a motion by label and by number, and names the line of a faulty description.
# A game folder's "NAME.b.txt" becomes the animation file "NAME.b".
set -eu
tool=$1
convert_game=$2
source_dir=$(dirname "$0")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
convert -size 32x32 xc:'#ff8000' face.png
cp "$source_dir/nax_anim_demo.txt" demo.txt
"$tool" build demo.txt demo.b
"$tool" dump demo.b dumped.txt
cmp face.png dumped-image0.png
"$tool" build dumped.txt again.b
cmp demo.b again.b
"$tool" render demo.b --motion '*OffMouse' --at 0,500 --out frames --background '$FF000000'
"$tool" render demo.b --motion 1 --at 250 --out frames --size 48,32
test "$(identify -format '%w %h' frames/frame-000500.png)" = "96 64"
test "$(identify -format '%w %h' frames/frame-000250.png)" = "48 32"
# At 500 ms the face stands opaque at (50, 20) inside the tinted frame.
test "$(convert frames/frame-000500.png -format '%[pixel:p{60,30}]' info:)" != \
     "$(convert frames/frame-000000.png -format '%[pixel:p{60,30}]' info:)"
printf 'motion "m"\nlayer "l"\nkey 0 wobble=3\n' > bad.txt
if "$tool" build bad.txt bad.b 2> error.txt; then exit 1; fi
grep -q 'line 3: unknown key field' error.txt
mkdir -p game/source/anim
cp demo.txt game/source/anim/button.b.txt
cp face.png game/source/anim/
"$convert_game" game/source game/GameData
cmp demo.b game/GameData/anim/button.b
echo ok
