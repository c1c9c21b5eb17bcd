#include "SyncMeter.h"

#include <dlfcn.h>
#include <time.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

std::atomic<long> g_calls{0};
std::atomic<std::int64_t> g_cpuNanoseconds{0};

std::int64_t ThreadCpuNanoseconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

using SyncCall = int (*)(int);

// The C library's call of that name (the next definition after this program's own).
SyncCall Next(const char* name) {
  return reinterpret_cast<SyncCall>(dlsym(RTLD_NEXT, name));
}

// ASHVALE_BENCH_SYNCS=skip makes every sync return at once (still counted): what a span costs
// without waiting on the disk.
bool SkipSyncs() {
  static const bool skip = [] {
    const char* mode = std::getenv("ASHVALE_BENCH_SYNCS");
    return mode != nullptr && std::string_view(mode) == "skip";
  }();
  return skip;
}

int Metered(SyncCall call, int fd) {
  const std::int64_t start = ThreadCpuNanoseconds();
  const int result = SkipSyncs() ? 0 : call(fd);
  g_cpuNanoseconds.fetch_add(ThreadCpuNanoseconds() - start, std::memory_order_relaxed);
  g_calls.fetch_add(1, std::memory_order_relaxed);
  return result;
}

}  // namespace

extern "C" int fsync(int fd) {
  static const SyncCall next = Next("fsync");
  return Metered(next, fd);
}

extern "C" int fdatasync(int fd) {
  static const SyncCall next = Next("fdatasync");
  return Metered(next, fd);
}

namespace bench_support {

SyncTotals SyncsSoFar() {
  return {g_calls.load(std::memory_order_relaxed),
          static_cast<double>(g_cpuNanoseconds.load(std::memory_order_relaxed)) * 1e-9};
}

}  // namespace bench_support
