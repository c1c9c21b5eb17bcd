#!/usr/bin/env bash
# A default run with its loopback services (A) against the same run offline (B), as whole processes,
# each on a fresh data folder: the ratio counts the services' start and the game's sign-ins to them.
# Goal: the median of the paired wall-time ratios A/B within 1.5x. Uses farm-bench, the process timer
# of this workplace, and builds the release tree first when it is out of date.
#   bench/whole_run_services.sh [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-9}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
scripts/run --data-dir "$work/build" --frames 1 >/dev/null 2>&1
farm-bench -n "$runs" --timeout 600 \
  --vs "sh -c 'rm -rf $work/offline && exec scripts/run --data-dir $work/offline --offline >/dev/null 2>&1'" \
  -- sh -c "rm -rf $work/with && exec scripts/run --data-dir $work/with >/dev/null 2>&1" | tail -4
echo "goal: A/B wall median within 1.5x (A: with the services, B: offline)"
