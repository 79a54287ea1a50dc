#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: the
# ordinary build with all tests, then a clang build with AddressSanitizer and
# UndefinedBehaviorSanitizer that runs the core tests and a bounded fuzz run.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

jobs=$(nproc)
fuzz_seconds=${KESTRANE_FUZZ_SECONDS:-60}

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$jobs"
(cd build && ctest --output-on-failure -j"$jobs")

CXX=clang++ cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKESTRANE_SANITIZE=ON -DKESTRANE_FUZZ=ON -DKESTRANE_BUILD_UI=OFF -DKESTRANE_BUILD_BENCH=OFF
cmake --build build-sanitize -j"$jobs"
(cd build-sanitize && ctest --output-on-failure -j"$jobs")

# The fuzzer writes new inputs to a scratch copy, never to the seeds.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cp fuzz/corpus/* "$scratch"/
build-sanitize/fuzz/submit_form_fuzz -max_total_time="$fuzz_seconds" -max_len=512 -print_final_stats=1 "$scratch"
