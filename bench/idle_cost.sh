#!/usr/bin/env bash
# What the title screen costs at rest: starts the built game from its run
# folder on the current display, waits until it has loaded and the panel has
# slid in, then reads the CPU time the process spent over a while from /proc
# and prints it as a share of one core, for the main thread and for the
# renderer's own threads. The game is closed afterwards.
#
#   bench/idle_cost.sh [SECONDS]    (60 by default; needs DISPLAY)
set -euo pipefail
cd "$(dirname "$0")/../build/run"
seconds=${1:-60}
if [[ -z "${DISPLAY:-}" ]]; then
  echo "idle_cost: no DISPLAY (run it on a display or under Xvfb)" >&2
  exit 2
fi
log=Files/Debug.txt
rm -f "$log"
./zorvel > /dev/null 2>&1 &
pid=$!
trap 'kill "$pid" 2> /dev/null || true' EXIT
for _ in $(seq 120); do
  grep -q "Finished Loading" "$log" 2> /dev/null && break
  sleep 0.5
done
if ! grep -q "Finished Loading" "$log" 2> /dev/null; then
  echo "idle_cost: the game did not finish loading in 60 s" >&2
  exit 1
fi
# The panel slides in within a second; a few more let the start settle.
sleep 5
ticks() { awk '{print $14 + $15}' "$1"; }
hz=$(getconf CLK_TCK)
total0=$(ticks /proc/$pid/stat)
main0=$(ticks /proc/$pid/task/$pid/stat)
sleep "$seconds"
total1=$(ticks /proc/$pid/stat)
main1=$(ticks /proc/$pid/task/$pid/stat)
share() { awk -v t="$1" -v s="$seconds" -v hz="$hz" 'BEGIN { printf "%.2f%%", 100 * t / hz / s }'; }
echo "title screen at rest over ${seconds} s: $(share $((total1 - total0))) of one core" \
  "(main thread $(share $((main1 - main0))), other threads $(share $((total1 - total0 - main1 + main0))))"
