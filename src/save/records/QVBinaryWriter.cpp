/*
 * Encodes values into a byte vector and, for a writer made by Create, copies that vector to a
 * file. The numeric and text overloads end in Append or in an insert at the end of m_bytes, so the
 * order of the Write calls is the layout of the data. Nothing written reaches the file until Save
 * or Dispose, and Dispose has to come last because it closes the writer.
 */
#include "save/records/QVBinaryWriter.h"

#include <bit>
#include <fstream>
#include <limits>

namespace ashvale {

namespace {

QVBinaryStatus WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (!file) return QVBinaryError{QVBinaryErrorCode::FileError, "Could not open " + path.string() + " for writing."};
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Flushed before the check, so that a failure while the stream's buffer is being written out is
  // seen here and not lost when the file closes.
  file.flush();
  if (!file) return QVBinaryError{QVBinaryErrorCode::FileError, "Could not write " + path.string() + "."};
  return {};
}

}  // namespace

QVBinaryResult<QVBinaryWriter> QVBinaryWriter::Create(const std::filesystem::path& path) {
  QVBinaryWriter writer;
  // Writing the still empty buffer proves that the file can be opened, and empties an existing one
  // right away.
  if (QVBinaryStatus status = WriteFile(path, writer.m_bytes); !status) return status.Error();
  writer.m_path = path;
  return writer;
}

void QVBinaryWriter::RequireOpen() const {
  if (m_disposed) throw QVBinaryException(QVBinaryErrorCode::NotOpen, "Cannot write to a disposed writer.");
}

void QVBinaryWriter::Append(std::uint64_t bits, std::size_t byteCount) {
  RequireOpen();
  // Lowest byte first: 300 in 4 bytes becomes 2C 01 00 00.
  for (std::size_t i = 0; i < byteCount; ++i) m_bytes.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
}

void QVBinaryWriter::Write(std::int32_t data) {
  Append(static_cast<std::uint32_t>(data), 4);
}

void QVBinaryWriter::Write(std::int64_t data) {
  Append(static_cast<std::uint64_t>(data), 8);
}

void QVBinaryWriter::Write(std::uint64_t data) {
  Append(data, 8);
}

void QVBinaryWriter::Write(float data) {
  Append(std::bit_cast<std::uint32_t>(data), 4);
}

void QVBinaryWriter::Write(bool data) {
  Append(data ? 1 : 0, 1);
}

void QVBinaryWriter::Write(std::int8_t data) {
  Append(static_cast<std::uint8_t>(data), 1);
}

void QVBinaryWriter::Write7BitEncodedLength(std::uint32_t value) {
  while (value >= 0x80) {
    // The low 7 bits go out first, with the top bit set while more follow. 300 gives AC, then 300
    // >> 7 = 2 gives 02; 127 still fits one byte.
    Append((value & 0x7F) | 0x80, 1);
    value >>= 7;
  }
  Append(value, 1);
}

void QVBinaryWriter::Write(std::string_view data) {
  RequireOpen();
  if (data.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
    throw QVBinaryException(QVBinaryErrorCode::LengthTooLarge,
                            "A text of " + std::to_string(data.size()) + " bytes is longer than the format can hold.");
  Write7BitEncodedLength(static_cast<std::uint32_t>(data.size()));
  m_bytes.insert(m_bytes.end(), data.begin(), data.end());
}

void QVBinaryWriter::Write(const char* data) {
  // A string_view can't be built from a null pointer. An empty text is different from none and is
  // written as the single length byte 0.
  if (!data) throw QVBinaryException(QVBinaryErrorCode::NullText, "Cannot write a none text.");
  Write(std::string_view(data));
}

void QVBinaryWriter::Write(const std::optional<std::string>& data) {
  if (!data) throw QVBinaryException(QVBinaryErrorCode::NullText, "Cannot write a none text.");
  Write(std::string_view(*data));
}

void QVBinaryWriter::Write(const platform::Vector3& data) {
  Write(data.x);
  Write(data.y);
  Write(data.z);
}

void QVBinaryWriter::Write(const std::vector<std::string>& data) {
  // The int8_t type matters: a plain 0 would choose the int32 overload and write four bytes. A
  // list holding just "hi" becomes 00, 01 00 00 00, 02 68 69.
  Write(std::int8_t{0});
  WriteCount(data.size());
  for (const std::string& text : data) Write(std::string_view(text));
}

void QVBinaryWriter::WriteCount(std::size_t count) {
  // Checked before the cast, which would turn a larger count into a wrong or negative one.
  if (count > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
    throw QVBinaryException(QVBinaryErrorCode::LengthTooLarge,
                            "A list of " + std::to_string(count) + " elements is longer than the format can hold.");
  Write(static_cast<std::int32_t>(count));
}

QVBinaryStatus QVBinaryWriter::Save(bool /*sequential*/) {
  if (m_disposed) return QVBinaryError{QVBinaryErrorCode::NotOpen, "Cannot save a disposed writer."};
  if (!m_path) return {};
  // The whole buffer replaces the file's content, so saving twice doesn't repeat earlier bytes.
  return WriteFile(*m_path, m_bytes);
}

QVBinaryStatus QVBinaryWriter::Dispose() {
  if (m_disposed) return {};
  // Must run before the flag is set, since Save refuses a disposed writer. The writer closes even
  // when this save fails.
  QVBinaryStatus status = Save(false);
  m_disposed = true;
  return status;
}

}  // namespace ashvale
