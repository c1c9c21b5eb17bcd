#pragma once

// Counts the program's durable-write syncs (fsync and fdatasync, the program's own and its
// libraries') and the CPU time its threads spend inside them, for benches that say how much of a
// span went to making writes durable. Linking SyncMeter.cpp into a bench program puts its fsync and
// fdatasync in front of the C library's. With ASHVALE_BENCH_SYNCS=skip in the environment the syncs
// return at once without syncing (a bench's measure of a span without its waits on the disk).

namespace bench_support {

struct SyncTotals {
  long calls = 0;
  double cpuSeconds = 0.0;  // the calling threads' CPU time inside the calls, most of it the kernel's
};

// The totals since the program started.
SyncTotals SyncsSoFar();

}  // namespace bench_support
