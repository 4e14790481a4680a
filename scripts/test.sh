#!/usr/bin/env bash
# Builds everything and runs every test through ctest; then builds the tests
# again with AddressSanitizer, UndefinedBehaviorSanitizer and leak detection
# (build-asan/, clang when installed) and runs them there with a short smoke
# of every fuzz target. Any sanitizer report fails the run. The score
# server's tests get a private PostgreSQL server (scripts/postgres_cluster.sh),
# stopped and removed however the run ends.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
PG_DIR=$(mktemp -d /tmp/zorvel-pg-XXXXXX)
trap 'scripts/postgres_cluster.sh stop "$PG_DIR"' EXIT
ZORVEL_TEST_POSTGRES=$(scripts/postgres_cluster.sh start "$PG_DIR")
export ZORVEL_TEST_POSTGRES
cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Release > /dev/null
cmake --build build-test -j"$(nproc)"
(cd build-test && ctest -j"$(nproc)" --output-on-failure)
# The same unit tests again in one process, in a shuffled order, twice:
# each test must start from the program's reset alone, not from a fresh
# process.
build-test/unit_tests --gtest_shuffle --gtest_repeat=2 --gtest_brief=1

if command -v clang++ > /dev/null; then export CC=clang CXX=clang++; fi
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DSANITIZE=ON > /dev/null
cmake --build build-asan -j"$(nproc)" --target unit_tests fuzz_targets
# The unit tests and the fuzz smoke; tests of whole installed or benchmark
# programs run in the plain tree only.
(cd build-asan && ctest -j"$(nproc)" -L 'unit|fuzz' --output-on-failure)
