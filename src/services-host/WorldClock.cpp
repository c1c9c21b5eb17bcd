#include "WorldClock.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <mutex>
#include <string>

namespace loopback {
namespace {

constexpr char kMark[8] = {'A', 'V', 'C', 'L', 'O', 'C', 'K', '1'};
constexpr std::size_t kSize = 16;
constexpr std::int64_t kLatestMilliseconds = 253402300799000;  // the end of the year 9999

std::int64_t SystemMilliseconds() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

struct Link {
  std::mutex mutex;  // guards the file's path and the mapping while it is made or dropped
  std::filesystem::path file;
  std::atomic<bool> linked{false};
  // The mapped reading; a mapping is kept for the life of the process (a reader on another thread
  // may still hold its address).
  std::atomic<const std::int64_t*> value{nullptr};
};

Link& TheLink() {
  static Link link;
  return link;
}

// Maps the file when it is a clock file; the reading's address, or none.
const std::int64_t* Map(const std::filesystem::path& file) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat info {};
  char mark[sizeof kMark];
  const bool valid = ::fstat(fd, &info) == 0 && static_cast<std::size_t>(info.st_size) == kSize &&
                     ::pread(fd, mark, sizeof mark, 0) == static_cast<ssize_t>(sizeof mark) &&
                     std::memcmp(mark, kMark, sizeof mark) == 0;
  void* mapped = valid ? ::mmap(nullptr, kSize, PROT_READ, MAP_SHARED, fd, 0) : MAP_FAILED;
  ::close(fd);
  if (mapped == MAP_FAILED) return nullptr;
  return reinterpret_cast<const std::int64_t*>(static_cast<const char*>(mapped) + sizeof kMark);
}

}  // namespace

std::int64_t WorldMilliseconds() {
  Link& link = TheLink();
  if (!link.linked.load(std::memory_order_acquire)) return SystemMilliseconds();
  const std::int64_t* value = link.value.load(std::memory_order_acquire);
  if (!value) {
    // Looked for at every reading until it is there: a request the game makes after writing its clock
    // is answered on the game's time, never on the system's (a token issued on the system clock would
    // read as expired at the game's next request).
    std::lock_guard lock(link.mutex);
    if (!link.value.load() && link.linked.load()) {
      if (const std::int64_t* mapped = Map(link.file)) link.value.store(mapped, std::memory_order_release);
    }
    value = link.value.load(std::memory_order_acquire);
  }
  if (!value) return SystemMilliseconds();
  const std::int64_t reading = __atomic_load_n(value, __ATOMIC_ACQUIRE);
  return reading > 0 && reading <= kLatestMilliseconds ? reading : SystemMilliseconds();
}

std::int64_t WorldSeconds() { return WorldMilliseconds() / 1000; }

std::int64_t SystemSeconds() { return SystemMilliseconds() / 1000; }

void LinkGameClock(const std::filesystem::path& file) {
  Link& link = TheLink();
  std::lock_guard lock(link.mutex);
  link.file = file;
  link.value.store(nullptr, std::memory_order_release);
  link.linked.store(true, std::memory_order_release);
}

void UnlinkGameClock() {
  Link& link = TheLink();
  std::lock_guard lock(link.mutex);
  link.linked.store(false, std::memory_order_release);
  link.value.store(nullptr, std::memory_order_release);
}

bool GameClockLinked() { return TheLink().linked.load(std::memory_order_acquire); }

}  // namespace loopback
