#!/usr/bin/env bash
# Builds everything and runs every test through ctest, then builds the tests
# again with AddressSanitizer and UndefinedBehaviorSanitizer (build-asan/,
# clang when installed) and runs the fuzz targets' short smoke there.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Release > /dev/null
cmake --build build-test -j"$(nproc)"
(cd build-test && ctest -j"$(nproc)" --output-on-failure)

if command -v clang++ > /dev/null; then export CC=clang CXX=clang++; fi
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DSANITIZE=ON > /dev/null
cmake --build build-asan -j"$(nproc)" --target fuzz_targets
(cd build-asan && ctest -j"$(nproc)" -L fuzz --output-on-failure)
