#!/bin/sh
# Makes the exporter's test movies into the folder given as the only argument.
. "$(dirname "$(readlink -f "$0")")/../../support/fixtures.sh"

# A plain green picture with a tone, so a test can tell the picture from
# what is drawn on it: 2 seconds of 25 frames, H.264 and AAC.
ff -f lavfi -i color=c=0x00ff00:size=320x240:rate=25:duration=2 -f lavfi -i sine=frequency=440:sample_rate=48000:duration=2 \
   $bitexact -c:v libx264 -preset ultrafast -pix_fmt yuv420p -c:a aac -b:a 64k green.mov
# An anamorphic picture: 1440 x 1080 pixels shown 4:3 wide, so 16:9.
ff -f lavfi -i testsrc=size=1440x1080:rate=25:duration=0.2 $bitexact -vf setsar=4/3 -c:v libx264 -preset ultrafast \
   -pix_fmt yuv420p anamorphic.mp4
# A movie whose header says 3 seconds but whose media was cut at 1.5: the
# header first, then the media up to the first packet from 1.5 seconds on.
ff -f lavfi -i color=c=0x00ff00:size=320x240:rate=25:duration=3 -f lavfi -i sine=frequency=440:sample_rate=48000:duration=3 \
   $bitexact -c:v libx264 -preset ultrafast -pix_fmt yuv420p -c:a aac -b:a 64k -movflags +faststart whole.mov
cut=$(ffprobe -v error -show_entries packet=pts_time,pos -of csv=p=0 whole.mov | awk -F, '$1 >= 1.5 { print $2; exit }')
head -c "$cut" whole.mov > cut.mov
rm whole.mov
touch .complete
