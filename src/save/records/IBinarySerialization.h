#pragma once

#include <cstdint>
#include <exception>
#include <span>
#include <vector>

#include "save/records/QVBinaryErrors.h"
#include "save/records/QVBinaryReader.h"
#include "save/records/QVBinaryWriter.h"

namespace ashvale {

// A record with a legacy binary form: an int32 format version first, then its fields in its own
// order. Read and Write throw QVBinaryException; callers go through ReadBinaryRecord.
class IBinarySerialization {
 public:
  virtual ~IBinarySerialization() = default;

  virtual void Write(QVBinaryWriter& w) const = 0;
  virtual void Read(QVBinaryReader& r) = 0;
};

// Records are read and written through these two names, so that plain data records (whose binary
// form is a pair of overloads beside them) and IBinarySerialization classes nest alike.
inline void ReadBinary(QVBinaryReader& r, IBinarySerialization& record) {
  record.Read(r);
}
inline void WriteBinary(QVBinaryWriter& w, const IBinarySerialization& record) {
  record.Write(w);
}

// The record T (made by its parameterless construction) read from the start of the bytes, or why it
// could not be: the end of the data, a malformed or oversized length, an unknown kind. On failure no
// part of the record is handed out. Bytes after the record are left unread.
template <class T>
QVBinaryResult<T> ReadBinaryRecord(std::span<const std::uint8_t> data) {
  try {
    QVBinaryReader reader(data);
    T record{};
    ReadBinary(reader, record);
    reader.Dispose();
    return record;
  } catch (const QVBinaryException& error) {
    return error.Error();
  }
}

// Reads the record into target only when the whole record could be read; target is left as it was
// on failure.
template <class T>
QVBinaryStatus ReadBinaryRecordInto(std::span<const std::uint8_t> data, T& target) {
  QVBinaryResult<T> result = ReadBinaryRecord<T>(data);
  if (!result) return result.Error();
  target = std::move(result).Value();
  return {};
}

// The record's binary form.
template <class T>
QVBinaryResult<std::vector<std::uint8_t>> WriteBinaryRecord(const T& record) {
  try {
    QVBinaryWriter writer;
    WriteBinary(writer, record);
    return writer.Bytes();
  } catch (const QVBinaryException& error) {
    return error.Error();
  }
}

}  // namespace ashvale
