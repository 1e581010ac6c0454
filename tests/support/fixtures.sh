# Sourced by the fixture scripts: moves into the folder given as their first
# argument and ends the calling script when its movies are already there and
# newer than it. Defines ff, a quiet ffmpeg that overwrites.
set -eu
fixtures_out=$1
fixtures_script=$(readlink -f "$0")
# Callers live two folders below tests/, beside this file's folder.
fixtures_helper=${fixtures_helper:-$(dirname "$fixtures_script")/../../support/fixtures.sh}
mkdir -p "$fixtures_out"
cd "$fixtures_out"
# Made once, and again whenever the calling script or this file changes.
[ -f .complete ] && [ .complete -nt "$fixtures_script" ] && [ .complete -nt "$fixtures_helper" ] && exit 0

# The tools read their options and write their words alike in any language.
export LC_ALL=C
ff() { ffmpeg -nostdin -hide_banner -loglevel error -y "$@"; }
# Options that make every run give the same bytes: one thread, no
# timestamps, no encoder tags.
bitexact="-fflags +bitexact -flags:v +bitexact -flags:a +bitexact -threads 1"
