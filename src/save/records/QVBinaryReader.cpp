/*
 * Decodes values from a byte buffer held in memory by moving one position forward through it.
 * Bytes are handed out by Take, which checks that the reader is open and that enough is left
 * before it moves, and ReadUInt64Bits turns them into numbers. Reads made of several steps, such
 * as a text with its length, remember where they began and go back there before they throw.
 * Dispose drops the buffer, after which Take refuses every request.
 */
#include "save/records/QVBinaryReader.h"

#include <bit>
#include <fstream>
#include <iterator>
#include <limits>

namespace ashvale {

namespace {

std::string OffsetText(std::size_t offset) {
  return "offset " + std::to_string(offset);
}

}  // namespace

QVBinaryResult<QVBinaryReader> QVBinaryReader::Open(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return QVBinaryError{QVBinaryErrorCode::FileError, "Could not open " + path.string() + " for reading."};
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration. An empty file gives a reader with nothing left, whose first read fails with
  // EndOfStream.
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (file.bad()) return QVBinaryError{QVBinaryErrorCode::FileError, "Could not read " + path.string() + "."};
  return QVBinaryReader(std::move(bytes));
}

void QVBinaryReader::Dispose() {
  m_data.clear();
  m_data.shrink_to_fit();
  m_position = 0;
  m_disposed = true;
}

void QVBinaryReader::RequireOpen() const {
  if (m_disposed) throw QVBinaryException(QVBinaryErrorCode::NotOpen, "Cannot read from a disposed reader.");
}

std::span<const std::uint8_t> QVBinaryReader::Take(std::size_t count) {
  // Checked before the count, because Remaining answers 0 once disposed and the failure would then
  // show as EndOfStream instead of NotOpen.
  RequireOpen();
  if (count > Remaining()) {
    throw QVBinaryException(QVBinaryErrorCode::EndOfStream,
                            "Unable to read beyond the end of the stream: " + std::to_string(count) +
                                " bytes wanted at " + OffsetText(m_position) + ", " + std::to_string(Remaining()) +
                                " left.");
  }
  // The span points into m_data without copying, so it must be used before Dispose clears the
  // buffer.
  const std::span<const std::uint8_t> bytes(m_data.data() + m_position, count);
  m_position += count;
  return bytes;
}

std::int32_t QVBinaryReader::ReadInt32() {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(ReadUInt64Bits(Take(4))));
}

std::int64_t QVBinaryReader::ReadInt64() {
  return static_cast<std::int64_t>(ReadUInt64());
}

std::uint64_t QVBinaryReader::ReadUInt64() {
  return ReadUInt64Bits(Take(8));
}

float QVBinaryReader::ReadSingle() {
  return std::bit_cast<float>(static_cast<std::uint32_t>(ReadUInt64Bits(Take(4))));
}

bool QVBinaryReader::ReadBoolean() {
  return Take(1)[0] != 0;
}

std::uint8_t QVBinaryReader::ReadByte() {
  return Take(1)[0];
}

platform::Vector3 QVBinaryReader::ReadVector3() {
  // One Take for all 12 bytes keeps the read whole: with 10 bytes left it fails at once, where
  // three separate float reads would have moved past the first two components.
  const std::span<const std::uint8_t> bytes = Take(12);
  const auto component = [&](std::size_t index) {
    return std::bit_cast<float>(static_cast<std::uint32_t>(ReadUInt64Bits(bytes.subspan(index * 4, 4))));
  };
  return {component(0), component(1), component(2)};
}

std::uint32_t QVBinaryReader::Read7BitEncodedLength() {
  const std::size_t start = m_position;
  std::uint32_t value = 0;
  for (int index = 0; index < 5; ++index) {
    std::uint8_t byte = 0;
    try {
      // A prefix can be cut off after some of its bytes were already taken, so the position goes
      // back to the first of them before the error passes on.
      byte = ReadByte();
    } catch (const QVBinaryException&) {
      m_position = start;
      throw;
    }
    // The fifth byte carries the top 4 bits of a 32-bit length and may not ask for a sixth.
    if (index == 4 && byte > 0x0F) {
      m_position = start;
      throw QVBinaryException(
          QVBinaryErrorCode::BadLengthPrefix,
          "Too many bytes in what should have been a 7-bit encoded length at " + OffsetText(start) + ".");
    }
    // Each byte adds 7 bits, lowest group first, and its top bit says that another follows. AC 02
    // gives 0x2C + (2 << 7) = 44 + 256 = 300.
    value |= static_cast<std::uint32_t>(byte & 0x7F) << (7 * index);
    if ((byte & 0x80) == 0) return value;
  }
  return value;  // not reached: the fifth byte never has its top bit set here
}

std::string QVBinaryReader::ReadString() {
  const std::size_t start = m_position;
  const std::uint32_t raw = Read7BitEncodedLength();
  // The prefix carries 32 bits but the length is signed, so FF FF FF FF 0F decodes to 0xFFFFFFFF
  // and becomes -1, which is refused below.
  const auto length = static_cast<std::int32_t>(raw);
  if (length < 0) {
    m_position = start;
    throw QVBinaryException(QVBinaryErrorCode::NegativeLength,
                            "Negative text length " + std::to_string(length) + " at " + OffsetText(start) + ".");
  }
  if (static_cast<std::size_t>(length) > Remaining()) {
    // Taken before the position goes back, so that the message counts the bytes after the prefix
    // and not the prefix itself.
    const std::size_t left = Remaining();
    m_position = start;
    throw QVBinaryException(QVBinaryErrorCode::LengthTooLarge, "Text length " + std::to_string(length) + " at " +
                                                                   OffsetText(start) + " is longer than the " +
                                                                   std::to_string(left) + " bytes left.");
  }
  return DecodeUtf8WithReplacement(Take(static_cast<std::size_t>(length)));
}

std::int32_t QVBinaryReader::ReadCount(std::size_t minElementBytes) {
  const std::size_t start = m_position;
  const std::int32_t count = ReadInt32();
  if (count < 0) {
    m_position = start;
    throw QVBinaryException(QVBinaryErrorCode::NegativeLength,
                            "Negative list count " + std::to_string(count) + " at " + OffsetText(start) + ".");
  }
  // A minimum of 0 is treated as 1, so a positive count can't pass with no bytes behind it. A
  // count of 3 with 12-byte elements needs 36 bytes; with 35 left it is refused before a caller
  // reserves room for it.
  const std::size_t needed = static_cast<std::size_t>(count) * (minElementBytes == 0 ? 1 : minElementBytes);
  if (count > 0 && needed > Remaining()) {
    const std::size_t left = Remaining();
    m_position = start;
    throw QVBinaryException(QVBinaryErrorCode::LengthTooLarge,
                            "List count " + std::to_string(count) + " at " + OffsetText(start) + " needs at least " +
                                std::to_string(needed) + " bytes, " + std::to_string(left) + " left.");
  }
  return count;
}

void QVBinaryReader::ThrowUnsupported(std::string_view typeName) {
  throw QVBinaryException(QVBinaryErrorCode::UnsupportedType,
                          "Cannot read type " + std::string(typeName) + ". It's not yet implemented.");
}

std::uint64_t QVBinaryReader::ReadUInt64Bits(std::span<const std::uint8_t> bytes) {
  std::uint64_t value = 0;
  // Runs from the last byte to the first, so the first ends up lowest whatever the byte order of
  // the machine: 2C 01 00 00 gives 0x012C = 300. An empty span gives 0.
  for (std::size_t i = bytes.size(); i-- > 0;) value = (value << 8) | bytes[i];
  return value;
}

namespace {

// The length of the well-formed sequence starting at bytes[index], or 0 with `bad` set to the
// length of its maximal ill-formed subpart (at least 1).
std::size_t Utf8SequenceLength(std::span<const std::uint8_t> bytes, std::size_t index, std::size_t& bad) {
  const std::uint8_t lead = bytes[index];
  bad = 1;
  std::size_t length = 0;
  std::uint8_t low = 0x80;
  std::uint8_t high = 0xBF;
  if (lead < 0x80) return 1;
  // C0 and C1 could only begin overlong forms, 80 to BF are continuation bytes, and F5 and above
  // lie past the Unicode range, so these leads all reach the last branch as one bad byte.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    // A second byte below A0 after E0, or below 90 after F0, would spell a character that fits a
    // shorter form.
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;  // nothing above U+10FFFF
  } else {
    return 0;
  }
  for (std::size_t k = 1; k < length; ++k) {
    if (index + k >= bytes.size()) return 0;
    const std::uint8_t next = bytes[index + k];
    const std::uint8_t min = k == 1 ? low : 0x80;
    const std::uint8_t max = k == 1 ? high : 0xBF;
    if (next < min || next > max) return 0;
    // Counts the bytes that were still a valid beginning. In E2 82 41 the 82 fits and the 41 does
    // not, so bad is 2: one replacement covers E2 82, and 41 is then decoded by itself as "A".
    bad = k + 1;
  }
  return length;
}

}  // namespace

std::string DecodeUtf8WithReplacement(std::span<const std::uint8_t> bytes) {
  static constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
  std::string text;
  text.reserve(bytes.size());
  std::size_t index = 0;
  while (index < bytes.size()) {
    std::size_t bad = 1;
    const std::size_t length = Utf8SequenceLength(bytes, index, bad);
    if (length == 0) {
      text.append(kReplacement);
      // bad is at least 1, so the loop moves on even over invalid input.
      index += bad;
      continue;
    }
    text.append(reinterpret_cast<const char*>(bytes.data() + index), length);
    index += length;
  }
  return text;
}

}  // namespace ashvale
