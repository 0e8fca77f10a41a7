#!/usr/bin/env bash
# Builds the libFuzzer targets with clang into build-fuzz and runs each one for SECONDS (default 30),
# starting from its seed corpus in fuzz/corpus/. What a run finds is kept in build-fuzz/findings/ and
# makes the script fail; the inputs it learns stay in build-fuzz/corpus/ for the next run.
#   scripts/fuzz.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-30}
dir=build-fuzz
targets=(fuzz_input_script fuzz_profile fuzz_language fuzz_sprite_sheet fuzz_label_layout fuzz_png)

CC=clang CXX=clang++ cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DWOBBLET_FUZZ=ON \
    -DBUILD_TESTING=OFF -DWOBBLET_BENCH=OFF -DWOBBLET_JNI=OFF
cmake --build "$dir" --target "${targets[@]}" -j "${FUZZ_JOBS:-4}"

mkdir -p "$dir/findings"
for target in "${targets[@]}"; do
    mkdir -p "$dir/corpus/$target"
    echo "== $target: $seconds s"
    "$dir/fuzz/$target" -max_total_time="$seconds" -timeout=30 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$dir/findings/$target-" "$dir/corpus/$target" "fuzz/corpus/$target"
done
echo "No fuzzer found a fault."
