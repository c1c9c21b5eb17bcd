#!/usr/bin/env bash
# A default run with its loopback services (A) against the same run offline (B), as whole processes,
# each on a fresh data folder: the ratio counts the services' start and the game's sign-ins to them.
# A and B run in turn (A B A B ..., after one unmeasured run of each) and the ratio is taken pair by
# pair, so a drift of the machine's speed during the call moves both sides of a pair alike. Each
# run's wall time is taken around the whole process, its CPU time from the system's accounting of
# the finished process and its children. Prints min, median and max of each.
# Goal: the median of the paired wall-time ratios A/B within 1.5x. Builds the release tree first when
# it is out of date.
#   bench/whole_run_services.sh [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-9}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
scripts/run --data-dir "$work/build" --frames 1 >/dev/null 2>&1
python3 - "$runs" "$work" <<'EOF'
import os, resource, shutil, statistics, subprocess, sys, time

runs, work = int(sys.argv[1]), sys.argv[2]
sides = {"A": ["scripts/run", "--data-dir", os.path.join(work, "with")],
         "B": ["scripts/run", "--data-dir", os.path.join(work, "offline"), "--offline"]}

def measure(side):
    shutil.rmtree(sides[side][2], ignore_errors=True)
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    start = time.monotonic()
    subprocess.run(sides[side], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
    wall = time.monotonic() - start
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    cpu = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
    return wall, cpu

measure("A"); measure("B")
pairs = [(measure("A"), measure("B")) for _ in range(runs)]

def row(name, values):
    print(f"{name:<12}{min(values):>12.4f}{statistics.median(values):>12.4f}{max(values):>12.4f}")

print(f"{'':<12}{'min':>12}{'median':>12}{'max':>12}")
row("A wall s", [a[0] for a, _ in pairs])
row("B wall s", [b[0] for _, b in pairs])
row("A/B cpu", [a[1] / b[1] for a, b in pairs if b[1] > 0])
row("A/B wall", [a[0] / b[0] for a, b in pairs])
EOF
echo "goal: A/B wall median within 1.5x (A: with the services, B: offline)"
