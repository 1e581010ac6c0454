#!/bin/sh
# Builds one of the movie engine's libFuzzer targets (the box reader's by
# default) with clang, address and undefined behaviour sanitizers, and runs it
# for a fixed time on the test movies.
# Usage: fuzz-box-reader.sh SOURCE_DIR BUILD_DIR FIXTURE_DIR SECONDS [TARGET]
set -eu
source_dir=$1
build_dir=$2
fixtures=$3
seconds=$4
target=${5:-fuzz_box_reader}

cmake -S "$source_dir" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ -DTAMBRELIX_FUZZ=ON >/dev/null
cmake --build "$build_dir" --target "$target" >/dev/null

corpus=$(mktemp -d)
trap 'rm -rf "$corpus"' EXIT
# The seeds are the small movies; raw DV is no box tree.
find "$fixtures" -type f \( -name '*.mov' -o -name '*.mp4' -o -name '*.3gp' \) -exec cp {} "$corpus" \;
"$build_dir/tests/platform/movie/$target" -max_total_time="$seconds" -max_len=65536 \
  -rss_limit_mb=2048 -timeout=10 -print_final_stats=1 "$corpus"
