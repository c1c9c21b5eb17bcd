#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/engine/Math.h"
#include "save/records/QVBinaryErrors.h"

namespace ashvale {

// Reads the legacy packed binary form of older save files: little-endian numbers, texts as a 7-bit
// length prefix and UTF-8 bytes, no header and no padding. Every read fails with a QVBinaryException
// (end of data, a malformed or oversized length, an unknown kind) and consumes nothing then; every
// length and count is checked against the bytes left before anything is allocated for it.
class QVBinaryReader {
 public:
  // The smallest encoded size of one value of each kind, used to bound list counts.
  template <class T>
  static constexpr std::size_t MinEncodedSize() {
    if constexpr (std::is_same_v<T, std::int32_t> || std::is_same_v<T, float>) return 4;
    if constexpr (std::is_same_v<T, std::int64_t> || std::is_same_v<T, std::uint64_t>) return 8;
    if constexpr (std::is_same_v<T, platform::Vector3>) return 12;
    return 1;
  }

  // Reads from a copy of the bytes.
  explicit QVBinaryReader(std::span<const std::uint8_t> data) : m_data(data.begin(), data.end()) {}
  explicit QVBinaryReader(std::vector<std::uint8_t>&& data) : m_data(std::move(data)) {}
  // Reads the whole existing file at the path.
  static QVBinaryResult<QVBinaryReader> Open(const std::filesystem::path& path);

  // One value of kind T: std::int32_t, std::int64_t, std::uint64_t, float, std::string, bool or
  // platform::Vector3. Any other T fails with "Cannot read type <name>. It's not yet implemented."
  template <class T>
  T Read();
  // One ignored marker byte, an int32 count, then that many Read<T> values in order.
  template <class T>
  std::vector<T> ReadList();
  // The int32 count of a list that a record writes itself, checked to be at least 0 and to fit the
  // bytes left when every element takes at least minElementBytes.
  std::int32_t ReadCount(std::size_t minElementBytes);

  std::int32_t ReadInt32();
  std::int64_t ReadInt64();
  std::uint64_t ReadUInt64();
  float ReadSingle();
  // Any nonzero byte is true.
  bool ReadBoolean();
  std::uint8_t ReadByte();
  // Invalid UTF-8 is decoded with a replacement character for each bad sequence.
  std::string ReadString();
  platform::Vector3 ReadVector3();

  std::size_t Position() const { return m_position; }
  std::size_t Remaining() const { return m_disposed ? 0 : m_data.size() - m_position; }
  bool IsOpen() const { return !m_disposed; }
  // Releases the bytes; later reads fail with NotOpen.
  void Dispose();

 private:
  // The next count bytes, after which the position moves past them; fails without moving.
  std::span<const std::uint8_t> Take(std::size_t count);
  std::uint32_t Read7BitEncodedLength();
  // The little-endian number of up to 8 bytes.
  static std::uint64_t ReadUInt64Bits(std::span<const std::uint8_t> bytes);
  void RequireOpen() const;
  [[noreturn]] static void ThrowUnsupported(std::string_view typeName);
  template <class T>
  static std::string_view TypeName();

  std::vector<std::uint8_t> m_data;
  std::size_t m_position = 0;
  bool m_disposed = false;
};

// The text with every ill-formed UTF-8 sequence replaced by U+FFFD (one per maximal bad subpart).
std::string DecodeUtf8WithReplacement(std::span<const std::uint8_t> bytes);

template <class T>
std::string_view QVBinaryReader::TypeName() {
  if constexpr (std::is_same_v<T, std::int8_t>) return "SByte";
  if constexpr (std::is_same_v<T, std::uint8_t>) return "Byte";
  if constexpr (std::is_same_v<T, std::int16_t>) return "Int16";
  if constexpr (std::is_same_v<T, std::uint16_t>) return "UInt16";
  if constexpr (std::is_same_v<T, std::uint32_t>) return "UInt32";
  if constexpr (std::is_same_v<T, double>) return "Double";
  if constexpr (std::is_same_v<T, char>) return "Char";
  return "Object";
}

template <class T>
T QVBinaryReader::Read() {
  if constexpr (std::is_same_v<T, std::int32_t>) {
    return ReadInt32();
  } else if constexpr (std::is_same_v<T, std::int64_t>) {
    return ReadInt64();
  } else if constexpr (std::is_same_v<T, std::uint64_t>) {
    return ReadUInt64();
  } else if constexpr (std::is_same_v<T, float>) {
    return ReadSingle();
  } else if constexpr (std::is_same_v<T, std::string>) {
    return ReadString();
  } else if constexpr (std::is_same_v<T, bool>) {
    return ReadBoolean();
  } else if constexpr (std::is_same_v<T, platform::Vector3>) {
    return ReadVector3();
  } else {
    ThrowUnsupported(TypeName<T>());
  }
}

template <class T>
std::vector<T> QVBinaryReader::ReadList() {
  const std::size_t start = m_position;
  try {
    ReadByte();
    const std::int32_t count = ReadCount(MinEncodedSize<T>());
    std::vector<T> list;
    list.reserve(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) list.push_back(Read<T>());
    return list;
  } catch (const QVBinaryException&) {
    m_position = start;
    throw;
  }
}

}  // namespace ashvale
