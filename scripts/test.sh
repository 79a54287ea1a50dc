#!/usr/bin/env bash
# Installs what is missing, checks the formatting, builds everything and runs
# every test: the ordinary build, then the whole program again with clang,
# AddressSanitizer and UndefinedBehaviorSanitizer, its tests (the windows and
# the end-to-end runs included) and a bounded fuzz run of one press.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh test

jobs=$(nproc)
fuzz_seconds=${KESTRANE_FUZZ_SECONDS:-60}

git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror

cmake --preset default
cmake --build --preset default -j"$jobs"
ctest --preset default -j"$jobs"

cmake --preset sanitize
cmake --build --preset sanitize -j"$jobs"
ctest --preset sanitize -j"$jobs"

# The fuzzer writes new inputs to a scratch copy, never to the seeds.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cp fuzz/corpus/* "$scratch"/
build-sanitize/fuzz/submit_form_fuzz -max_total_time="$fuzz_seconds" -max_len=512 -print_final_stats=1 "$scratch"
