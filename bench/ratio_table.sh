#!/usr/bin/env bash
# Runs benchmark programs of one or more built trees in turn, in the same minutes, and prints one
# table of their ratios (each side of a ratio its fastest of the repetitions) with the goal each
# bench states, a column per tree.
#   bench/ratio_table.sh [-r repetitions] [-p processes] <tree> [<tree>...] -- <bench name>...
#   e.g. bench/ratio_table.sh build/bench ../old/build/bench -- logger_disabled engine_frame
# A bench is named without its "bench_" prefix; its programs are read from <tree>/bench/. With -p,
# each program runs that many times (the trees taking turns) and a ratio is the lowest any run
# printed: for a program that measures once per process (bench_game_data_load), -p 5 -r 1. A ratio
# a tree's program does not print reads "-".
set -euo pipefail
repetitions=5
processes=1
while [ $# -gt 0 ]; do
  case "$1" in
    -r) repetitions=$2; shift 2 ;;
    -p) processes=$2; shift 2 ;;
    *) break ;;
  esac
done
trees=()
while [ $# -gt 0 ] && [ "$1" != "--" ]; do
  trees+=("$1")
  shift
done
[ "${1:-}" = "--" ] && shift
if [ ${#trees[@]} -eq 0 ] || [ $# -eq 0 ]; then
  echo "usage: bench/ratio_table.sh [-r repetitions] [-p processes] <tree>... -- <bench>..." >&2
  exit 2
fi
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

for bench in "$@"; do
  for run in $(seq "$processes"); do
    for i in "${!trees[@]}"; do
      program="${trees[$i]}/bench/bench_$bench"
      [ -x "$program" ] || continue
      "$program" --benchmark_repetitions="$repetitions" --benchmark_color=false >"$out/raw" 2>&1 ||
        echo "$bench: ${trees[$i]} exited with an error" >&2
      # The ratio lines, without the console's colour codes (which can precede a line).
      sed 's/\x1b\[[0-9;]*m//g' "$out/raw" | grep '^ratio ' >>"$out/$bench.$i" || true
    done
  done
done

header="| bench | ratio | goal |"
rule="|---|---|---|"
for tree in "${trees[@]}"; do
  header+=" $tree |"
  rule+="---|"
done
echo "load: $(cut -d' ' -f1-3 /proc/loadavg), $repetitions repetitions, $processes run(s) per program"
echo "$header"
echo "$rule"
for bench in "$@"; do
  touch "$out/$bench.0"
  # Every ratio any tree printed, in the order of the first that printed it.
  names=$(cat "$out/$bench".* | sed -n 's/^ratio \(.*\) = .*/\1/p' | awk '!seen[$0]++' || true)
  while IFS= read -r name; do
    [ -n "$name" ] || continue
    goal=$(cat "$out/$bench".* | grep -F "ratio $name = " | sed -n 's/.*(goal <= \([0-9.]*\).*/\1x/p' | head -1 || true)
    row="| $bench | $name | ${goal:--} |"
    for i in "${!trees[@]}"; do
      value=$(grep -F "ratio $name = " "$out/$bench.$i" 2>/dev/null | sed 's/^ratio .* = \([0-9.]*\).*/\1/' |
        sort -g | head -1 || true)
      if [ -n "$value" ]; then row+=" ${value}x |"; else row+=" - |"; fi
    done
    echo "$row"
  done <<<"$names"
done
