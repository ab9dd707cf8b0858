#!/bin/sh
# Regenerates the demo's binary art with ImageMagick: the window icon (a speech bubble,
# 32 and 16 pixels, 32 bits with alpha).
set -e
cd "$(dirname "$0")/source/GameData/data0/System/etc"
convert -size 32x32 xc:none -fill '#4b3a9e' -draw 'roundrectangle 1,2 30,23 6,6' \
  -draw 'polygon 8,22 8,30 16,22' -fill white -draw 'circle 9,12 11,12' \
  -draw 'circle 16,12 18,12' -draw 'circle 23,12 25,12' \
  -define icon:auto-resize=32,16 icon.ico
