#!/bin/sh
# Makes the viewer's test movies into the folder given as the only argument.
set -eu
out=$1
mkdir -p "$out"
cd "$out"
[ -f .complete ] && exit 0
# A plain green picture, so a test can tell the picture from what is drawn on it.
ffmpeg -nostdin -hide_banner -loglevel error -y -f lavfi -i color=c=0x00ff00:size=160x120:rate=10:duration=1 \
  -fflags +bitexact -flags:v +bitexact -threads 1 -c:v libx264 -preset ultrafast -pix_fmt yuv420p green.mov
touch .complete
