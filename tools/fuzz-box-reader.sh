#!/bin/sh
# Builds the box reader's libFuzzer target with clang, address and undefined
# behaviour sanitizers, and runs it for a fixed time on the test movies.
# Usage: fuzz-box-reader.sh SOURCE_DIR BUILD_DIR FIXTURE_DIR SECONDS
set -eu
source_dir=$1
build_dir=$2
fixtures=$3
seconds=$4

cmake -S "$source_dir" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ -DTAMBRELIX_FUZZ=ON >/dev/null
cmake --build "$build_dir" --target fuzz_box_reader >/dev/null

corpus=$(mktemp -d)
trap 'rm -rf "$corpus"' EXIT
# The seeds are the small movies; raw DV is no box tree.
find "$fixtures" -type f \( -name '*.mov' -o -name '*.mp4' -o -name '*.3gp' \) -exec cp {} "$corpus" \;
"$build_dir/tests/platform/movie/fuzz_box_reader" -max_total_time="$seconds" -max_len=65536 \
  -rss_limit_mb=2048 -timeout=10 -print_final_stats=1 "$corpus"
