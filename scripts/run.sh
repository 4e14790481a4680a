#!/usr/bin/env bash
# Builds the game (Release) and starts it from its run folder, which holds
# the Files/ tree copied from data/.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release > /dev/null
cmake --build build -j"$(nproc)"
cd build/run
exec ./zorvel "$@"
