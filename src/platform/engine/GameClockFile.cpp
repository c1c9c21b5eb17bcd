/*
 * Shares one atomic millisecond value between processes through a mapping of a 16-byte file, so
 * storing or reading the time needs no system call. Open checks the file, or sets it up when
 * writing, and hands out an object that holds just the mapping until its destructor unmaps it.
 * Times are range-checked on the way in by StoredReading and again on the way out by Milliseconds.
 * StartOfRun touches no file: it works out a starting time from values its caller passes in.
 */
#include "platform/engine/GameClockFile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>

namespace platform {
namespace {

constexpr char kMark[8] = {'A', 'V', 'C', 'L', 'O', 'C', 'K', '1'};
constexpr std::size_t kSize = 16;
// Readings past the year 9999 are no clock's.
constexpr double kLatestSeconds = 253402300799.0;

// A reading as stored: whole milliseconds, rounded up so that the stored reading is never before the
// clock it was taken from; none for one that is no clock's.
std::optional<std::int64_t> StoredReading(double unixSeconds) {
  // Checked before the cast, because converting a NaN or an out-of-range double to an integer is
  // undefined. A reading of 1.0001 s becomes 1000.1 and is stored as 1001 ms.
  if (!std::isfinite(unixSeconds) || unixSeconds <= 0.0 || unixSeconds > kLatestSeconds) return std::nullopt;
  return static_cast<std::int64_t>(std::ceil(unixSeconds * 1000.0));
}

std::string Reason(const std::string& what, const std::filesystem::path& file) {
  return what + " " + file.string() + ": " + std::strerror(errno);
}

}  // namespace

GameClockFile::~GameClockFile() {
  if (m_mapping) ::munmap(m_mapping, kSize);
}

// The mapping begins on a page boundary, so the value at byte 8 is 8-byte aligned, as the atomic
// accesses need.
std::int64_t* GameClockFile::Value() const {
  return reinterpret_cast<std::int64_t*>(static_cast<char*>(m_mapping) + sizeof kMark);
}

std::unique_ptr<GameClockFile> GameClockFile::Open(const std::filesystem::path& file, Access access,
                                                   std::string* problem) {
  const auto fail = [problem](std::string reason) -> std::unique_ptr<GameClockFile> {
    if (problem) *problem = std::move(reason);
    return nullptr;
  };
  const bool write = access == Access::ReadWrite;
  // There is no O_TRUNC here: the reading of the last run must survive the opening.
  const int fd = ::open(file.c_str(), (write ? O_RDWR | O_CREAT : O_RDONLY) | O_CLOEXEC, 0600);
  if (fd < 0) return fail(Reason("cannot open the game clock", file));
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    ::close(fd);
    return fail(Reason("cannot read the game clock", file));
  }
  // A file just created has size 0 and so takes the same path as one with a wrong mark.
  bool valid = static_cast<std::size_t>(info.st_size) == kSize;
  if (valid) {
    char mark[sizeof kMark];
    valid = ::pread(fd, mark, sizeof mark, 0) == static_cast<ssize_t>(sizeof mark) &&
            std::memcmp(mark, kMark, sizeof mark) == 0;
  }
  if (!valid) {
    if (!write) {
      ::close(fd);
      return fail("the game clock " + file.string() + " is not a clock file");
    }
    // Made anew: the mark, and no reading.
    char fresh[kSize] = {};
    std::memcpy(fresh, kMark, sizeof kMark);
    if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, fresh, kSize, 0) != static_cast<ssize_t>(kSize)) {
      ::close(fd);
      return fail(Reason("cannot write the game clock", file));
    }
  }
  void* mapping = ::mmap(nullptr, kSize, write ? PROT_READ | PROT_WRITE : PROT_READ, MAP_SHARED, fd, 0);
  ::close(fd);
  if (mapping == MAP_FAILED) return fail(Reason("cannot map the game clock", file));
  return std::unique_ptr<GameClockFile>(new GameClockFile(mapping, access));
}

std::optional<std::int64_t> GameClockFile::Milliseconds() const {
  const std::int64_t value = __atomic_load_n(Value(), __ATOMIC_ACQUIRE);
  if (value <= 0 || static_cast<double>(value) > kLatestSeconds * 1000.0) return std::nullopt;
  return value;
}

std::optional<double> GameClockFile::Seconds() const {
  const std::optional<std::int64_t> milliseconds = Milliseconds();
  if (!milliseconds) return std::nullopt;
  return static_cast<double>(*milliseconds) / 1000.0;
}

void GameClockFile::Store(double unixSeconds) {
  const std::optional<std::int64_t> milliseconds = StoredReading(unixSeconds);
  // A ReadOnly mapping has no write permission, so a store through it would fault.
  if (m_access != Access::ReadWrite || !milliseconds) return;
  std::int64_t* value = Value();
  std::int64_t stored = __atomic_load_n(value, __ATOMIC_ACQUIRE);
  // A failed exchange reloads `stored`, so the comparison is made afresh. With 5000 stored and
  // 7000 to store, another writer's 8000 arriving first ends the loop and stays.
  while (*milliseconds > stored &&
         !__atomic_compare_exchange_n(value, &stored, *milliseconds, false, __ATOMIC_RELEASE, __ATOMIC_ACQUIRE)) {
  }
}

void GameClockFile::Reset(double unixSeconds) {
  const std::optional<std::int64_t> milliseconds = StoredReading(unixSeconds);
  if (m_access != Access::ReadWrite || !milliseconds) return;
  __atomic_store_n(Value(), *milliseconds, __ATOMIC_RELEASE);
}

double StartOfRun(std::optional<double> lastRunEnd, double wallNow, double away, std::optional<double> startAt) {
  if (startAt) return *startAt;
  if (!std::isfinite(away) || away < 0.0) away = 0.0;
  const double from = lastRunEnd ? *lastRunEnd : wallNow;
  // With a last end of 1000 and 60 away, a wall clock of 1030 gives 1060 and one of 2000 gives
  // 2000.
  return std::min(std::max(wallNow, from + away), kLatestSeconds);
}

}  // namespace platform
