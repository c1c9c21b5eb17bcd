#include "platform/engine/FileReplace.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

bool WriteWhole(const std::filesystem::path& path, std::string_view contents, std::error_code& error) {
  error.clear();
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) {
    error.assign(errno, std::generic_category());
    return false;
  }
  const char* data = contents.data();
  std::size_t left = contents.size();
  off_t at = 0;
  while (left > 0) {
    const ssize_t written = ::pwrite(fd, data, left, at);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      error.assign(written < 0 ? errno : EIO, std::generic_category());
      ::close(fd);
      return false;
    }
    data += written;
    at += written;
    left -= static_cast<std::size_t>(written);
  }
  if (::ftruncate(fd, at) != 0) {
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

}  // namespace platform
