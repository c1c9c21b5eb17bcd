#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Math.h"
#include "save/records/QVBinaryErrors.h"

namespace ashvale {

// Writes the legacy packed binary form that QVBinaryReader reads (little-endian, texts as a 7-bit
// length prefix and their UTF-8 bytes without a byte-order mark). The bytes collect in memory; a
// writer made for a file writes them there on Save.
class QVBinaryWriter {
 public:
  // Writes into memory only.
  QVBinaryWriter() = default;
  // Creates (or truncates) the file at the path; Save writes the bytes so far into it.
  static QVBinaryResult<QVBinaryWriter> Create(const std::filesystem::path& path);

  void Write(std::int32_t data);
  void Write(std::int64_t data);
  void Write(std::uint64_t data);
  void Write(float data);
  // 1 for true, 0 for false.
  void Write(bool data);
  void Write(std::int8_t data);
  void Write(std::string_view data);
  void Write(const std::string& data) { Write(std::string_view(data)); }
  // A none text fails with a NullText QVBinaryException.
  void Write(const char* data);
  void Write(const std::optional<std::string>& data);
  void Write(const platform::Vector3& data);
  // The list form of texts: the marker byte 0, the int32 count, then each text.
  void Write(const std::vector<std::string>& data);
  // The int32 count of a list that a record writes itself.
  void WriteCount(std::size_t count);

  const std::vector<std::uint8_t>& Bytes() const { return m_bytes; }

  // Writes the bytes to the file of a writer made for one (the argument has no effect).
  QVBinaryStatus Save(bool sequential);
  // Saves, then closes; later writes fail with NotOpen.
  QVBinaryStatus Dispose();

 private:
  void Append(std::uint64_t bits, std::size_t byteCount);
  void Write7BitEncodedLength(std::uint32_t value);
  void RequireOpen() const;

  std::vector<std::uint8_t> m_bytes;
  std::optional<std::filesystem::path> m_path;
  bool m_disposed = false;
};

}  // namespace ashvale
