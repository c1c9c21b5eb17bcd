#!/usr/bin/env bash
# The heap allocations of a run's resting frames, counted in the run itself: the game as scripts/run
# plays it without the auto-play (every loopback service on, a fixed step of 0.1 s), started twice on
# fresh data folders, for N and for 2N frames, with bench/support/AllocationCountPreload.cpp loaded;
# the difference of the two counts over the N extra frames is what the frames of a resting run
# allocate (all threads, and the main thread alone). Goal: 0 on the main thread in a resting frame.
# The run still has timed work: the chalice timer credits a cycle every few minutes and sends its
# earn event, which the analytics then upload. With ASHVALE_ALLOCATION_SITES=1 both runs record the
# call stack of every main-thread allocation; the extra allocations are summed by the frame step
# that made them (the function the engine's frame called on the way), which tells the timed work
# from a step that allocates while it has nothing to do, and the stacks made more often in the
# longer run are printed with their counts (resolved by addr2line). The services answer on their own
# schedule, so a short N can count an answer in one run and not the other: 3000 frames keep the count
# steady.
#   bench/run_allocations.sh [TREE] [N] [extra ashvale arguments...]     (TREE: build/bench, N: 3000)
set -euo pipefail
cd "$(dirname "$0")/.."
tree=${1:-build/bench}
frames=${2:-3000}
shift $(($# < 2 ? $# : 2))
extra=("$@")
preload="$PWD/$tree/bench/libashvale_count_allocations.so"
for program in "$tree/src/host/ashvale" "$tree/src/services-host/ashvale-services" "$preload"; do
  [ -e "$program" ] || { echo "missing $program (build it in $tree)" >&2; exit 2; }
done
work=$(mktemp -d)
services_pid=
cleanup() {
  if [ -n "$services_pid" ]; then kill -TERM "$services_pid" 2>/dev/null || true; wait "$services_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$work/services"
"$tree/src/services-host/ashvale-services" --state-dir "$work/services" \
  --settings "$PWD/content/config/settings.json" --ab-test "$PWD/content/config/abtest/shop-v2.json" \
  --events "$PWD/content/LiveEvents" --rest "$PWD/content/config/rest.json" \
  --kv-store "$PWD/content/config/kvstore.json" --accounts --compliance --reports \
  --crm "$PWD/content/config/crm.json" --parent "$PWD/content/config/parent.json" \
  --profanity-words "$PWD/content/Data/ProfanityWords.txt" --game-clock "$work/game-clock" \
  >"$work/services.out" 2>&1 &
services_pid=$!
address() { sed -n "s/^$1 //p" "$work/services.out" | head -1; }
for _ in $(seq 1 6000); do
  [ -n "$(address game-server)" ] && break
  kill -0 "$services_pid" 2>/dev/null || { cat "$work/services.out" >&2; exit 1; }
  sleep 0.01
done
[ -n "$(address game-server)" ] || { echo "the services did not start" >&2; exit 1; }
server=(--game-server "$(address game-server)" --ab-test-server "$(address abtest)"
  --event-server "$(address events)" --time-endpoint "$(address events)/time"
  --kv-store-server "$(address kvstore)" --china-backend "$(address china-backend)"
  --profanity-filter "$(address profanity)" --account-server "$(address accounts)"
  --analytics-server "$(address analytics)" --report-server "$(address reports)"
  --crm-server "$(address crm)")
sites=${ASHVALE_ALLOCATION_SITES:-}
count() {
  local run=$1 length=$2
  mkdir -p "$work/$run"
  ASHVALE_ALLOCATIONS_STACKS=${sites:+0} ASHVALE_ALLOCATIONS_STACKS_LIMIT=${sites:+18446744073709551615} \
    ASHVALE_ALLOCATIONS_OUT="$work/$run.count" LD_PRELOAD="$preload" \
    "$tree/src/host/ashvale" \
    --content "$PWD/content" --frames "$length" --dt 0.1 --seed 1000 "${server[@]}" "${extra[@]}" \
    --data-dir "$work/$run" >"$work/$run.log" 2>&1 || { tail -20 "$work/$run.log" >&2; exit 1; }
}
read_count() { sed -n "s/^$2 //p" "$work/$1.count"; }
count short "$frames"
count long $((frames * 2))
for which in main all; do
  short=$(read_count short "$which")
  long=$(read_count long "$which")
  awk -v s="$short" -v l="$long" -v n="$frames" -v w="$which" \
    'BEGIN { printf "allocations per frame of the resting run (%s thread%s): %.2f (%d over %d frames)\n", w, (w == "all" ? "s" : ""), (l - s) / n, l - s, n }'
done
echo "goal: 0 per resting frame on the main thread (ASHVALE_ALLOCATION_SITES=1 names the frame steps that allocated)"
if [ -n "$sites" ]; then
  export LC_ALL=C
  # Each distinct stack with how many allocations it made in each run, and those made more often in
  # the longer run.
  for run in short long; do
    grep "^allocation " "$work/$run.log" | cut -d: -f2- | sort | uniq -c | awk '{ n = $1; $1 = ""; print n "\t" $0 }' |
      sort -t$'\t' -k2 >"$work/$run.sites"
  done
  join -t$'\t' -1 2 -2 2 -a 2 -e 0 -o 0,1.1,2.1 "$work/short.sites" "$work/long.sites" |
    awk -F'\t' '$3 - $2 > 0 { print $3 - $2 "\t" $1 }' | sort -rn >"$work/extra.sites"
  # Every extra allocation by the frame step that made it: the function the engine's frame (a tick
  # phase, a routine, the quit) called on the way to it. A step that has nothing to do in a frame
  # allocates nothing there, so what is listed is work the run did (a timer that fell due, a
  # service's answer), not the resting frames around it.
  while IFS=$'\t' read -r extra addresses; do
    # shellcheck disable=SC2086
    step=$(addr2line -f -C -i -e "$tree/src/host/ashvale" $addresses | paste - - | cut -f1 | sed -E 's/\(.*//; s/^.* //' |
      awk '/^platform::Engine::/ { print previous; found = 1; exit } { previous = $0 } END { if (!found) print "(outside the frame)" }')
    printf '%s\t%s\n' "$extra" "$step"
  done <"$work/extra.sites" | awk -F'\t' '{ n[$2] += $1 } END { for (s in n) print n[s] "\t" s }' | sort -rn |
    awk -F'\t' 'BEGIN { print "the extra allocations by the frame step that made them:" } { print "  " $1 "\t" $2 }'
  # The stacks made more often in the longer run by at least one in a hundred frames, the most first.
  awk -F'\t' -v least=$((frames / 100)) '$1 >= least' "$work/extra.sites" |
    while IFS=$'\t' read -r extra addresses; do
      echo "$extra more allocations at:"
      # shellcheck disable=SC2086
      addr2line -f -C -i -e "$tree/src/host/ashvale" $addresses | paste - - | awk '{ print "  " $1 }' | head -12
    done
fi
