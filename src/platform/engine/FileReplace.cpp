#include "platform/engine/FileReplace.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

bool ReplaceFile(const std::filesystem::path& replacement, const std::filesystem::path& target,
                 std::error_code& error) {
  error.clear();
  if (::renameat2(AT_FDCWD, replacement.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) == 0) {
    // The old contents are at the replacement's name now; a failure to remove them leaves a stale
    // temporary file, which the next write empties.
    (void)::unlink(replacement.c_str());
    return true;
  }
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
