#!/usr/bin/env bash
# Fuzzes every parser: scripts/fuzz.sh [SECONDS] runs each target of
# tests/fuzz for SECONDS (60 by default), one after another, in the
# sanitizer build. Inputs found are kept in build-asan/tests/fuzz/long/
# (not committed); a failing input is saved there as crash-*, leak-* or
# timeout-*, and the script ends with the list of targets that failed.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
scripts/deps.sh
if command -v clang++ > /dev/null; then
  export CC=clang CXX=clang++
else
  echo "clang is not installed: the targets only replay their seeds" >&2
fi
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DSANITIZE=ON > /dev/null
cmake --build build-asan -j2 --target fuzz_targets
export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
failed=()
for binary in build-asan/tests/fuzz/*_fuzz; do
  name=$(basename "$binary" _fuzz)
  echo "== $name ($seconds s)"
  tests/fuzz/run_target.sh "$binary" "$seconds" tests/fuzz/corpus/"$name" build-asan/tests/fuzz/long/"$name" \
    > build-asan/tests/fuzz/"$name".log 2>&1 || failed+=("$name")
  tail -n 3 build-asan/tests/fuzz/"$name".log
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "FAILED: ${failed[*]} (logs in build-asan/tests/fuzz/)" >&2
  exit 1
fi
echo "All fuzz targets ran clean."
