#!/usr/bin/env bash
# Runs one fuzz target: run_target.sh BINARY SECONDS SEEDS WORKDIR
# New inputs the fuzzer finds go to WORKDIR/found (the committed seeds are
# only read), and an input that fails goes to WORKDIR as crash-* or leak-*.
# A target built without libFuzzer replays the seeds once instead.
set -euo pipefail
binary=$1 seconds=$2 seeds=$3 work=$4
mkdir -p "$work/found"
help=$("$binary" -help=1 2>&1 || true)
if [[ $help == *max_total_time* ]]; then
  exec "$binary" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=1536 -print_final_stats=1 \
    -artifact_prefix="$work/" "$work/found" "$seeds"
fi
exec "$binary" "$seeds"
