/*
 * Reads the device id back from its file, or makes a new one from the system's random bits and
 * writes it in the file's place. LoadOrCreate drives the work: ReadSmallFile and IsWellFormed
 * decide whether the stored text can be used, and NewId and Write run only when it cannot. The
 * object holds nothing but the path, so each call goes back to the disk. A failed write is logged
 * and shows in the result's kept flag, while the id is still returned.
 */
#include "platform/engine/DeviceIdStore.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/engine/EngineLog.h"
#include "platform/engine/SystemRandom.h"

namespace platform {
namespace {

std::string ErrorText(int error) {
  return std::strerror(error);
}

// Reads the whole of a small file; false with errno set when it cannot be read.
bool ReadSmallFile(const std::filesystem::path& file, std::string& text, int& error) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error = errno;
    return false;
  }
  // An id and a line end fit; anything longer is not an id, and a few bytes more tell so.
  std::array<char, DeviceIdStore::kIdLength + 8> buffer{};
  std::size_t got = 0;
  // One read may give fewer bytes than asked for, so reading goes on until the buffer is full or
  // the file ends. A longer file is cut at 40 bytes, which is still too long to pass as an id.
  while (got < buffer.size()) {
    const ssize_t n = ::read(fd, buffer.data() + got, buffer.size() - got);
    if (n < 0) {
      if (errno == EINTR) continue;
      error = errno;
      ::close(fd);
      return false;
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  ::close(fd);
  text.assign(buffer.data(), got);
  return true;
}

}  // namespace

DeviceIdStore::DeviceIdStore(std::filesystem::path dataDir) : m_file(std::move(dataDir) / kFileName) {}

bool DeviceIdStore::IsWellFormed(std::string_view id) {
  if (id.size() != kIdLength) return false;
  for (const char c : id) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

DeviceIdStore::Result DeviceIdStore::LoadOrCreate() const {
  Result result;
  std::string text;
  int error = 0;
  if (ReadSmallFile(m_file, text, error)) {
    // A line end after the id (a file saved by an editor) is not read as an id character.
    std::string_view stored = text;
    if (stored.ends_with('\n')) stored.remove_suffix(1);
    if (IsWellFormed(stored)) {
      result.id = std::string(stored);
      result.origin = Origin::Stored;
      return result;
    }
    if (stored == kSharedId) {
      EngineLog::LogWarning("Device id: " + m_file.string() +
                            " holds the id every install once shared; a fresh id of this install's own replaces it");
    } else {
      EngineLog::LogError("Device id: " + m_file.string() + " does not hold a device id (" +
                          std::to_string(kIdLength) + " lowercase hex characters); a fresh id replaces it");
    }
    result.origin = Origin::Replaced;
  } else if (error == ENOENT) {
    // No file is the normal first start, so nothing is logged; any other read error is.
    result.origin = Origin::Created;
  } else {
    EngineLog::LogError("Device id: " + m_file.string() + " cannot be read (" + ErrorText(error) +
                        "); a fresh id replaces it");
    result.origin = Origin::Replaced;
  }

  result.id = NewId();
  // Nothing is written without an id, so a file already there stays as it is.
  if (result.id.empty()) {
    result.kept = false;
    return result;
  }
  result.kept = Write(result.id);
  return result;
}

std::string DeviceIdStore::NewId() {
  std::array<unsigned char, kIdLength / 2> bits{};
  if (!FillFromSystemRandom(bits.data(), bits.size())) {
    EngineLog::LogError("Device id: the system gives no random bits (" + ErrorText(errno) +
                        "); the device has no id and cannot sign in");
    return {};
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string id;
  id.reserve(kIdLength);
  // Each byte gives two characters, the high half first: 0xa7 becomes "a7", and 16 bytes fill the
  // 32 characters.
  for (const unsigned char byte : bits) {
    id.push_back(kHex[byte >> 4]);
    id.push_back(kHex[byte & 0x0f]);
  }
  return id;
}

bool DeviceIdStore::Write(const std::string& id) const {
  const auto fail = [this](const std::string& what, int error) {
    EngineLog::LogError("Device id: " + m_file.string() + " cannot be written (" + what + ": " + ErrorText(error) +
                        "); the fresh id serves this run only");
    return false;
  };
  // The temporary file lies in the same folder as the final one, since a rename replaces a file in
  // one step only within one file system.
  auto temp = m_file;
  temp += ".tmp";
  // A temporary file a killed start left behind holds nothing that is kept.
  if (::unlink(temp.c_str()) != 0 && errno != ENOENT) return fail("removing " + temp.filename().string(), errno);
  // The player's alone from the moment it exists, whatever the process's umask.
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return fail("creating " + temp.filename().string(), errno);
  std::string_view left = id;
  while (!left.empty()) {
    const ssize_t n = ::write(fd, left.data(), left.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      // The error is taken before close and unlink, which may set errno themselves.
      const int error = errno;
      ::close(fd);
      ::unlink(temp.c_str());
      return fail("writing", error);
    }
    left.remove_prefix(static_cast<std::size_t>(n));
  }
  // The contents must reach the disk before the rename; otherwise a power loss could leave the
  // final name on an empty or partial file.
  if (::fsync(fd) != 0) {
    const int error = errno;
    ::close(fd);
    ::unlink(temp.c_str());
    return fail("syncing", error);
  }
  if (::close(fd) != 0) {
    const int error = errno;
    ::unlink(temp.c_str());
    return fail("closing", error);
  }
  if (::rename(temp.c_str(), m_file.c_str()) != 0) {
    const int error = errno;
    ::unlink(temp.c_str());
    return fail("renaming", error);
  }
  // Makes the rename itself durable.
  if (m_file.has_parent_path()) {
    // This step is best effort: if the folder cannot be opened or synced, the id still counts as
    // kept.
    const int dir = ::open(m_file.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
      ::fsync(dir);
      ::close(dir);
    }
  }
  return true;
}

}  // namespace platform
