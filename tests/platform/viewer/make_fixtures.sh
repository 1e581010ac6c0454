#!/bin/sh
# Makes the viewer's test movies into the folder given as the only argument.
. "$(dirname "$(readlink -f "$0")")/../../support/fixtures.sh"
h264="-c:v libx264 -preset ultrafast -pix_fmt yuv420p"

# A plain green picture, so a test can tell the picture from what is drawn on it.
ff -f lavfi -i color=c=0x00ff00:size=160x120:rate=10:duration=1 $bitexact $h264 green.mov
ff -i green.mov -c copy $bitexact green.mp4
# Green with a red top-left corner, turned a quarter by its track's matrix
# (the rotation is only written when the stream is copied).
ff -f lavfi -i "color=c=0x00ff00:size=160x120:rate=10:duration=1,drawbox=x=0:y=0:w=40:h=30:color=red:t=fill" \
   $bitexact $h264 unturned.mov
ff -i unturned.mov -c copy -metadata:s:v:0 rotate=90 $bitexact rotated.mov
# 160 x 90 stored with 4:3 pixels, so the track header is 213.33 wide; the
# right quarter is red.
ff -f lavfi -i "color=c=0x00ff00:size=160x90:rate=10:duration=1,drawbox=x=120:y=0:w=40:h=90:color=red:t=fill,setsar=4/3" \
   $bitexact $h264 anamorphic.mp4
# Movies larger than a screen: green, the picture's bottom-right eighth red.
ff -f lavfi -i "color=c=0x00ff00:size=1920x1080:rate=5:duration=0.2,drawbox=x=1440:y=810:w=480:h=270:color=red:t=fill" \
   $bitexact $h264 large1080.mov
ff -f lavfi -i "color=c=0x00ff00:size=3840x2160:rate=5:duration=0.2,drawbox=x=2880:y=1620:w=960:h=540:color=red:t=fill" \
   $bitexact $h264 large2160.mp4
rm -f unturned.mov
touch .complete
