#pragma once

#include <filesystem>
#include <system_error>

namespace platform {

// Puts `replacement` in the place of `target` in one step, as a rename over it does: at every
// moment `target` names either its old contents or the new ones. Where the target exists the two
// names are swapped and the old file, now at `replacement`, is removed. A rename over an existing
// file makes ext4 start writing the new file's data back on the calling thread (its guard for files
// replaced without a sync), a disk request on every replace; the swap leaves that write-back to the
// kernel's own flusher. Without a target, or on a file system that cannot swap, it is a rename.
// False with `error` set when the file could not be replaced; `replacement` is then left as it was.
bool ReplaceFile(const std::filesystem::path& replacement, const std::filesystem::path& target,
                 std::error_code& error);

}  // namespace platform
