#!/bin/sh
# Builds one of the movie engine's libFuzzer targets (the box reader's by
# default) with clang, address and undefined behaviour sanitizers, and runs
# it for a fixed number of inputs from a fixed seed, so that every run tries
# the same inputs: on the test movies and on the inputs in
# tests/platform/movie/fuzz_seeds, each of which once found a fault.
# An input that fails is kept in BUILD_DIR/failing-inputs/TARGET, which the
# output then names. SEED (1 by default) picks another fixed set of inputs.
# Usage: fuzz-box-reader.sh SOURCE_DIR BUILD_DIR FIXTURE_DIR RUNS [TARGET [SEED]]
#        fuzz-box-reader.sh --build SOURCE_DIR BUILD_DIR TARGET...
#        (builds the targets and runs nothing)
set -eu
build_only=false
if [ "$1" = --build ]; then
  build_only=true
  shift
fi
source_dir=$1
build_dir=$2
shift 2

cmake -S "$source_dir" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ -DTAMBRELIX_FUZZ=ON >/dev/null
if $build_only; then
  cmake --build "$build_dir" --target "$@" >/dev/null
  exit 0
fi
fixtures=$1
runs=$2
target=${3:-fuzz_box_reader}
random_seed=${4:-1}
cmake --build "$build_dir" --target "$target" >/dev/null

corpus=$(mktemp -d)
trap 'rm -rf "$corpus" "$corpus.list"' EXIT
# The seeds are the small movies (raw DV is no box tree) and the saved
# inputs. libFuzzer runs seeds of one size in the order the folder lists
# them, which differs between machines: one seed of each size is kept.
sizes=" "
find "$fixtures" "$source_dir/tests/platform/movie/fuzz_seeds" -type f \
  \( -name '*.mov' -o -name '*.mp4' -o -name '*.3gp' -o -name '*.bin' \) | LC_ALL=C sort >"$corpus.list"
while IFS= read -r seed; do
  size=$(wc -c <"$seed")
  case "$sizes" in
    *" $size "*) ;;
    *) cp "$seed" "$corpus" && sizes="$sizes$size " ;;
  esac
done <"$corpus.list"
failing=$(cd "$build_dir" && pwd)/failing-inputs/$target
mkdir -p "$failing"
status=0
# Mutations guided by the values the code compared would take addresses
# among them, which differ from run to run: they stay off.
"$build_dir/tests/platform/movie/$target" -seed="$random_seed" -runs="$runs" -use_cmp=0 -reload=0 -max_len=65536 \
  -rss_limit_mb=2048 -timeout=10 -print_final_stats=1 -artifact_prefix="$failing/" "$corpus" || status=$?
if [ "$status" -ne 0 ]; then
  echo "$target failed (seed $random_seed); its failing input is kept in $failing:" >&2
  ls -lt "$failing" >&2
fi
exit "$status"
