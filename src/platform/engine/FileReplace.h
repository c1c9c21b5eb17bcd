#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string_view>
#include <system_error>

namespace platform {

// Replacing a file that is rewritten whole again and again (without syncs), at the least cost to the
// writing thread on ext4:
// - WriteWhole gives a file the contents, reusing the file when it is there: overwritten from its
//   start, and cut to length only when it was longer. Emptied by truncation instead, ext4 would
//   start the file's write-back on the writer's thread when it is closed; created anew after a
//   remove, it searches past the inode just freed.
// - ReplaceFile then puts it in the place of the target in one step: at every moment the target
//   names either its old contents or the new ones. Where the target exists the two names are
//   swapped (a rename over it would also start the write-back on this thread), so the old contents
//   stay at the replacement's name for the next WriteWhole. Without a target, or on a file system
//   that cannot swap, it is a rename.
// Each is false with `error` set when it failed; the target is then as it was.
bool WriteWhole(const std::filesystem::path& path, std::string_view contents, std::error_code& error);
bool ReplaceFile(const std::filesystem::path& replacement, const std::filesystem::path& target,
                 std::error_code& error);

// Writes the contents over an open file from its start and cuts it to their length (not when the
// file's `currentSize` is known, as 0 or more, to be no longer); false with errno set when a write or
// the cut failed.
bool OverwriteWhole(int fd, std::string_view contents, off_t currentSize = -1);
// Syncs the folder holding the path, which makes a rename or a swap in it durable (best effort).
void SyncFolderOf(const std::filesystem::path& path);

// Durably replaces a file that is rewritten again and again (the preferences): the contents go to a
// temporary file beside it, synced, then ReplaceFile puts it in the file's place and the folder is
// synced. The temporary file is kept for the next rewrite: opening it again costs no new file (which
// on ext4 searches past the inodes freed by recent rewrites). After the swap it holds the old
// contents. Dropped empties it at once, so they stay under no name (a value deleted since, a token);
// the cut frees its blocks, which on ext4 is a journal update, and the next rewrite allocates them
// again. Kept leaves them for the next rewrite to overwrite, which reuses the blocks. It takes the
// mode a file made now would get (`mode` narrowed by the umask; 0600 exactly). False when the
// contents could not be written or put in place; the file is then as it was.
enum class OldContents { Kept, Dropped };
bool RewriteFileDurably(const std::filesystem::path& path, std::string_view contents, unsigned mode,
                        OldContents old = OldContents::Dropped);
// Atomically replaces a file written once or rarely: writes a temporary file beside it with the
// given mode, syncs it, renames it over and syncs the folder; no temporary file is left behind.
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view contents, unsigned mode = 0644);
// The process's file-creation mask (umask), read without changing it: the one set last through
// SetFileCreationMask, else the kernel's (read each time, a few microseconds). A program that sets
// its umask does it through SetFileCreationMask, so the rewrites need not ask the kernel.
mode_t CurrentFileCreationMask();
void SetFileCreationMask(mode_t mask);

}  // namespace platform
