#!/bin/sh
# Makes the track editor's test movies into the folder given as the only
# argument. Every run gives the same bytes.
fixtures_helper=$(dirname "$(readlink -f "$0")")/../support/fixtures.sh
. "$fixtures_helper"

# Clears the enabled flag (bit 0 of the flags' last byte) of the n-th track
# header of a file.
disable_track() {
  offset=$(grep -obUa tkhd "$1" | sed -n "$2p" | cut -d: -f1)
  at=$((offset + 7))
  flags=$(od -An -tu1 -j "$at" -N1 "$1" | tr -d ' ')
  printf "\\$(printf '%03o' $((flags & 254)))" | dd of="$1" bs=1 seek="$at" conv=notrunc status=none
}

# A video track, a sound track and a text track that lasts one second of the
# movie's three; the sound track is then switched off. The second movie has
# other pictures, sound and text in tracks that list alike.
three_tracks() {
  printf '1\n00:00:00,000 --> 00:00:01,000\n%s\n' "$4" > cue.srt
  ff -f lavfi -i "$2=size=64x48:rate=10:duration=3" -f lavfi -i "sine=frequency=$3:sample_rate=8000:duration=3" \
     -i cue.srt $bitexact -map 0 -map 1 -map 2 -c:v libx264 -preset ultrafast -pix_fmt yuv420p \
     -c:a aac -b:a 16k -c:s mov_text "$1"
  disable_track "$1" 2
  rm -f cue.srt
}
three_tracks three_tracks.mov testsrc 440 Hello
three_tracks three_tracks_other.mov smptebars 880 Goodbye
# The first movie's tracks copied as they are by ffmpeg: a copy of it with its
# tracks in another order has the same size.
ff -i three_tracks.mov -map 0 -c copy -f mov three_tracks_copied.mov
touch .complete
