#!/bin/sh
# Makes the small test movies into the folder given as the only argument.
# Every run gives the same bytes: one thread, no timestamps, no encoder tags.
. "$(dirname "$(readlink -f "$0")")/../../support/fixtures.sh"
bitexact="-fflags +bitexact -flags:v +bitexact -flags:a +bitexact -threads 1"
video="-f lavfi -i testsrc=size=64x48:rate=10:duration=2"
sound="-f lavfi -i sine=frequency=440:sample_rate=8000:duration=2"

# H.264 and AAC in QuickTime, header after the media.
ff $video $sound $bitexact -c:v libx264 -preset ultrafast -pix_fmt yuv420p -c:a aac -b:a 16k h264_aac.mov
# MPEG-4 video and AAC, header before the media.
ff $video $sound $bitexact -c:v mpeg4 -q:v 10 -c:a aac -b:a 16k -movflags +faststart mpeg4_faststart.mp4
# Header first with room after it, as some writers leave for later edits.
ff $video $bitexact -c:v libx264 -preset ultrafast -pix_fmt yuv420p -moov_size 20000 padded_faststart.mov
ff $video $bitexact -c:v mpeg4 -q:v 10 -moov_size 20000 padded_faststart.mp4
# 3GPP with MPEG-4 video.
ff $video $sound $bitexact -c:v mpeg4 -q:v 10 -c:a aac -b:a 16k clip.3gp
# A second sound track, which the writer leaves disabled.
ff $video $sound $sound $bitexact -map 0 -map 1 -map 2 -c:v libx264 -preset ultrafast -pix_fmt yuv420p \
   -c:a aac -b:a 16k disabled_sound.mov
# A time-code track.
ff $video $bitexact -c:v libx264 -preset ultrafast -pix_fmt yuv420p -timecode 01:00:00:00 timecode.mov
# Chapters, which become a text track that the video refers to.
printf ';FFMETADATA1\n[CHAPTER]\nTIMEBASE=1/1000\nSTART=0\nEND=1000\ntitle=One\n[CHAPTER]\nTIMEBASE=1/1000\nSTART=1000\nEND=2000\ntitle=Two\n' > chapters.txt
ff $video -f ffmetadata -i chapters.txt $bitexact -map 0 -map_chapters 1 -c:v libx264 -preset ultrafast \
   -pix_fmt yuv420p chapters.mov
# Moving pictures with a keyframe every second and B-frames, for decoding on
# from one picture to the next and seeking.
ff -f lavfi -i testsrc=size=64x48:rate=10:duration=4 $bitexact -c:v libx264 -preset veryfast -g 10 -bf 2 \
   -pix_fmt yuv420p keyframes.mov
# A fragmented movie.
ff $video $bitexact -c:v libx264 -preset ultrafast -pix_fmt yuv420p -movflags frag_keyframe+empty_moov fragmented.mp4
# Fragmented with sound, a fragment a second: every sample in the fragments,
# or those of the first second in the header.
ff $video $sound $bitexact -c:v libx264 -preset ultrafast -pix_fmt yuv420p -g 10 -c:a aac -b:a 16k \
   -movflags frag_keyframe+empty_moov fragmented_sound.mp4
ff $video $bitexact -c:v libx264 -preset ultrafast -pix_fmt yuv420p -g 10 -movflags frag_keyframe \
   fragmented_after_header.mp4
# Sound only, with cover art.
ff -f lavfi -i color=c=red:size=32x32:duration=1 -frames:v 1 $bitexact cover.png
ff $sound -i cover.png $bitexact -map 0 -map 1 -c:a aac -b:a 16k -c:v png -disposition:v attached_pic song.mp4
# Sound only.
ff $sound $bitexact -c:a aac -b:a 16k song.mov
# Raw DV.
ff -f lavfi -i testsrc=size=720x480:rate=30000/1001:duration=0.2 -f lavfi -i sine=sample_rate=48000:duration=0.2 \
   $bitexact -c:v dvvideo -pix_fmt yuv411p -c:a pcm_s16le -ac 2 -f dv clip.dv
# A plain grey picture with sound in each kind of file that takes a text
# track: QuickTime, then the MPEG-4 family (.m4v by its iPod brand).
grey="-f lavfi -i color=c=gray:size=64x48:rate=10:duration=2"
h264="-c:v libx264 -preset ultrafast -pix_fmt yuv420p"
for name in grey.mov grey.mp4 grey.3gp grey.3g2; do
  ff $grey $sound $bitexact $h264 -c:a aac -b:a 16k $name
done
ff $grey $sound $bitexact $h264 -c:a aac -b:a 16k -f ipod grey.m4v
# The same, its file type box naming sound or a sound book as its brand.
ff $grey $sound $bitexact $h264 -c:a aac -b:a 16k -brand "M4A " grey_sound_brand.mp4
ff $grey $sound $bitexact $h264 -c:a aac -b:a 16k -brand "M4B " grey_book_brand.m4v
# Timed text written by ffmpeg from a styled subtitle: 26-point orange
# DejaVu Sans on blue; ffmpeg centres it at the bottom whatever the style says.
cat > styled.ass <<'EOF'
[Script Info]
ScriptType: v4.00+

[V4+ Styles]
Format: Name, Fontname, Fontsize, PrimaryColour, SecondaryColour, OutlineColour, BackColour, Bold, Italic, Underline, StrikeOut, ScaleX, ScaleY, Spacing, Angle, BorderStyle, Outline, Shadow, Alignment, MarginL, MarginR, MarginV, Encoding
Style: Default,DejaVu Sans,26,&H000080FF,&H00FFFFFF,&H00000000,&H00FF0000,0,0,0,0,100,100,0,0,1,1,0,2,10,10,10,1

[Events]
Format: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text
Dialogue: 0,0:00:00.00,0:00:01.00,Default,,0,0,0,,First line
Dialogue: 0,0:00:01.00,0:00:02.00,Default,,0,0,0,,Second line
EOF
for name in subtitled.mp4 subtitled.mov; do
  ff $grey -i styled.ass $bitexact $h264 -c:s mov_text $name
done
# An AV1 image sequence and a still image in AVIF files, as ffmpeg writes
# them: the sequence's movie header gives no length, only its track's media.
av1="-c:v libaom-av1 -cpu-used 8 -pix_fmt yuv420p"
ff $video $bitexact $av1 image_sequence.avif
ff $video $bitexact $av1 -frames:v 1 still_image.avif
rm -f chapters.txt cover.png styled.ass
touch .complete
