#include "platform/engine/FileReplace.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <sys/stat.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace platform {

bool OverwriteWhole(int fd, std::string_view contents, off_t currentSize) {
  const char* data = contents.data();
  std::size_t left = contents.size();
  off_t at = 0;
  while (left > 0) {
    const ssize_t written = ::pwrite(fd, data, left, at);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      if (written == 0) errno = EIO;
      return false;
    }
    data += written;
    at += written;
    left -= static_cast<std::size_t>(written);
  }
  // A file known to be no longer than the contents needs no cut (on ext4 the cut still costs a
  // journal update).
  if (currentSize >= 0 && currentSize <= at) return true;
  return ::ftruncate(fd, at) == 0;
}

void SyncFolderOf(const std::filesystem::path& path) {
  if (!path.has_parent_path()) return;
  const int dir = ::open(path.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return;
  ::fsync(dir);
  ::close(dir);
}

bool WriteWhole(const std::filesystem::path& path, std::string_view contents, std::error_code& error) {
  error.clear();
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) {
    error.assign(errno, std::generic_category());
    return false;
  }
  // A file no longer than the contents needs no cut (on ext4 a cut costs a journal update even when
  // it changes nothing); its size is cheaper to look up.
  struct stat status {};
  const off_t size = ::fstat(fd, &status) == 0 ? status.st_size : -1;
  if (!OverwriteWhole(fd, contents, size)) {
    error.assign(errno, std::generic_category());
    ::close(fd);
    return false;
  }
  if (::close(fd) != 0) {
    error.assign(errno, std::generic_category());
    return false;
  }
  return true;
}

bool ReplaceFile(const std::filesystem::path& replacement, const std::filesystem::path& target,
                 std::error_code& error) {
  error.clear();
  if (::renameat2(AT_FDCWD, replacement.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) == 0) return true;
  // ENOENT: no target yet (or no replacement, which the rename reports). EINVAL, ENOSYS: the file
  // system or the kernel cannot swap names.
  if (errno != ENOENT && errno != EINVAL && errno != ENOSYS) {
    error.assign(errno, std::generic_category());
    return false;
  }
  if (::rename(replacement.c_str(), target.c_str()) != 0) {
    error.assign(errno, std::generic_category());
    return false;
  }
  return true;
}

namespace {

// The mask set through SetFileCreationMask, or kMaskUnknown: each reading then asks the kernel.
constexpr unsigned kMaskUnknown = ~0u;
std::atomic<unsigned> g_knownMask{kMaskUnknown};

}  // namespace

void SetFileCreationMask(mode_t mask) {
  ::umask(mask);
  g_knownMask.store(static_cast<unsigned>(mask & 0777), std::memory_order_release);
}

mode_t CurrentFileCreationMask() {
  const unsigned known = g_knownMask.load(std::memory_order_acquire);
  if (known != kMaskUnknown) return static_cast<mode_t>(known);
  // The process's umask as the kernel reports it; reading it with umask() would change it for a
  // moment for every thread. Unreadable: the narrowest, owner only.
  constexpr mode_t kFallback = S_IRWXG | S_IRWXO;
  const int fd = ::open("/proc/self/status", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return kFallback;
  char text[512];
  const ssize_t got = ::read(fd, text, sizeof text - 1);
  ::close(fd);
  if (got <= 0) return kFallback;
  text[got] = '\0';
  const char* line = std::strstr(text, "\nUmask:");
  if (line == nullptr) return kFallback;
  char* end = nullptr;
  const unsigned long mask = std::strtoul(line + 7, &end, 8);
  return end == line + 7 ? kFallback : static_cast<mode_t>(mask & 0777);
}

bool RewriteFileDurably(const std::filesystem::path& path, std::string_view contents, unsigned mode,
                        OldContents old) {
  std::error_code ec;
  auto temp = path;
  temp += ".tmp";
  const auto letGo = [&] { (void)::truncate(temp.c_str(), 0); };
  const auto open = [&] { return ::open(temp.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, static_cast<mode_t>(mode)); };
  int fd = open();
  // The folder is made only when it is missing (looking for it on every rewrite costs a lookup).
  if (fd < 0 && errno == ENOENT && path.has_parent_path()) {
    std::filesystem::create_directories(path.parent_path(), ec);
    fd = open();
  }
  if (fd < 0) return false;
  // The file gets the mode a file made now would get: the umask narrows a shared file's mode; a
  // private one is exactly 0600 whatever the umask. The kept temporary file may have been made under
  // another umask, or be an older file swapped out: it is given that mode before anything is written.
  const mode_t wanted = mode == 0600 ? 0600 : static_cast<mode_t>(mode) & ~CurrentFileCreationMask();
  struct stat status {};
  const bool statusKnown = ::fstat(fd, &status) == 0;
  if ((!statusKnown || (status.st_mode & 07777) != wanted) && ::fchmod(fd, wanted) != 0) {
    ::close(fd);
    return false;
  }
  // Written from the start and cut to length, which a kept file needs only when it was longer (or
  // when its size is not known).
  const bool written = OverwriteWhole(fd, contents, statusKnown ? status.st_size : -1);
  const bool synced = written && ::fsync(fd) == 0;
  const bool closed = ::close(fd) == 0;
  if (!synced || !closed || !ReplaceFile(temp, path, ec)) {
    letGo();
    return false;
  }
  // Make the swap or rename itself durable, before the old contents are let go.
  SyncFolderOf(path);
  // After a swap the temporary name holds the old contents; after a first rename it is gone.
  if (old == OldContents::Dropped && ::truncate(temp.c_str(), 0) != 0 && errno != ENOENT)
    (void)::unlink(temp.c_str());
  return true;
}

bool WriteFileAtomically(const std::filesystem::path& path, std::string_view contents, unsigned mode) {
  std::error_code ec;
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  auto temp = path;
  temp += ".tmp";
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, static_cast<mode_t>(mode));
  if (fd < 0) return false;
  // The umask narrows a shared file's mode; a private one is exactly 0600 whatever the umask, also
  // when a killed write left the temporary file behind with another mode (before anything is written).
  if (mode == 0600 && ::fchmod(fd, static_cast<mode_t>(mode)) != 0) {
    ::close(fd);
    ::unlink(temp.c_str());
    return false;
  }
  // Opened emptied, it needs no cut after the write.
  if (!OverwriteWhole(fd, contents, 0)) {
    ::close(fd);
    ::unlink(temp.c_str());
    return false;
  }
  const bool synced = ::fsync(fd) == 0;
  const bool closed = ::close(fd) == 0;
  if (!synced || !closed) {
    ::unlink(temp.c_str());
    return false;
  }
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    ::unlink(temp.c_str());
    return false;
  }
  // Make the rename itself durable.
  SyncFolderOf(path);
  return true;
}

}  // namespace platform
