// Counts the heap allocations of a whole program run (operator new, every thread, and the main
// thread's own) when loaded with LD_PRELOAD, and writes the counts to the file named by
// ASHVALE_ALLOCATIONS_OUT when the program exits: "all <n>" and "main <n>". Used by
// bench/run_allocations.sh to measure the allocations of a run's resting frames in the run itself
// (two runs of different lengths: the difference over the extra frames). With
// ASHVALE_ALLOCATIONS_STACKS=K the main thread's allocations after its first K print their call
// stacks (return addresses, for addr2line) to standard error, the first 40 of them (or as many as
// ASHVALE_ALLOCATIONS_STACKS_LIMIT says): where a run's late allocations come from. Not linked into
// any program.

#include <dlfcn.h>
#include <link.h>
#include <execinfo.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <new>

namespace {

std::atomic<std::uint64_t> s_all{0};
std::atomic<std::uint64_t> s_main{0};

// The main thread allocation count after which stacks are printed; none when unset.
std::uint64_t StacksAfter() {
  static const std::uint64_t after = [] {
    const char* text = std::getenv("ASHVALE_ALLOCATIONS_STACKS");
    return text && *text ? std::strtoull(text, nullptr, 10) : UINT64_MAX;
  }();
  return after;
}

// How many stacks are printed after the first K.
std::uint64_t StacksLimit() {
  static const std::uint64_t limit = [] {
    const char* text = std::getenv("ASHVALE_ALLOCATIONS_STACKS_LIMIT");
    return text && *text ? std::strtoull(text, nullptr, 10) : 40;
  }();
  return limit;
}

void PrintStack(std::uint64_t number) {
  static thread_local bool printing = false;
  if (printing) return;
  printing = true;
  void* frames[24];
  const int depth = backtrace(frames, 24);
  std::fprintf(stderr, "allocation %llu:", static_cast<unsigned long long>(number));
  // Offsets into the program itself (addr2line reads those); frames in libraries are left out.
  static const std::uintptr_t programBase = [] {
    std::uintptr_t base = 0;
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* out) {
          *static_cast<std::uintptr_t*>(out) = info->dlpi_addr;
          return 1;  // the first object is the program
        },
        &base);
    return base;
  }();
  for (int i = 1; i < depth; ++i) {
    Dl_info at{};
    if (dladdr(frames[i], &at) && reinterpret_cast<std::uintptr_t>(at.dli_fbase) == programBase)
      std::fprintf(stderr, " 0x%lx",
                   static_cast<unsigned long>(static_cast<char*>(frames[i]) - static_cast<char*>(at.dli_fbase) - 1));
  }
  std::fprintf(stderr, "\n");
  printing = false;
}

void Count() {
  s_all.fetch_add(1, std::memory_order_relaxed);
  // The main thread's id is the process's.
  static thread_local const bool isMain = syscall(SYS_gettid) == getpid();
  if (!isMain) return;
  const std::uint64_t number = s_main.fetch_add(1, std::memory_order_relaxed) + 1;
  if (number > StacksAfter() && number - StacksAfter() <= StacksLimit()) PrintStack(number);
}

struct Report {
  ~Report() {
    const char* path = std::getenv("ASHVALE_ALLOCATIONS_OUT");
    if (!path) return;
    if (std::FILE* out = std::fopen(path, "w")) {
      std::fprintf(out, "all %llu\nmain %llu\n", static_cast<unsigned long long>(s_all.load()),
                   static_cast<unsigned long long>(s_main.load()));
      std::fclose(out);
    }
  }
};
const Report s_report;

}  // namespace

#include "ReplacedOperatorNew.inc"
