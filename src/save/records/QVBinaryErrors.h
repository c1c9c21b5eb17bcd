#pragma once

#include <stdexcept>
#include <string>
#include <utility>
#include <variant>

namespace ashvale {

// Why a legacy binary read or write failed.
enum class QVBinaryErrorCode {
  // The data ended before the value did.
  EndOfStream,
  // A length prefix of more than 5 bytes, or whose fifth byte does not fit 32 bits.
  BadLengthPrefix,
  // A text length or list count below zero.
  NegativeLength,
  // A text length or list count that the bytes left cannot hold.
  LengthTooLarge,
  // Read<T> of a kind the format has no reading for.
  UnsupportedType,
  // A none text handed to the writer.
  NullText,
  // The reader or writer was already disposed.
  NotOpen,
  // A file could not be opened, read or written.
  FileError,
  // Records nested in one another deeper than the record allows.
  TooDeep,
};

struct QVBinaryError {
  QVBinaryErrorCode code;
  std::string message;
};

// What the reader and writer throw while a record reads or writes itself; the entry points
// (ReadBinaryRecord, WriteBinaryRecord) catch it and answer it as a value.
class QVBinaryException : public std::runtime_error {
 public:
  QVBinaryException(QVBinaryErrorCode code, const std::string& message) : std::runtime_error(message), m_code(code) {}
  QVBinaryErrorCode Code() const { return m_code; }
  QVBinaryError Error() const { return {m_code, what()}; }

 private:
  QVBinaryErrorCode m_code;
};

// The value of a binary read, or the reason it failed.
template <class T>
class [[nodiscard]] QVBinaryResult {
 public:
  QVBinaryResult(T value) : m_state(std::in_place_index<0>, std::move(value)) {}  // NOLINT(google-explicit-constructor)
  QVBinaryResult(QVBinaryError error) : m_state(std::in_place_index<1>, std::move(error)) {}  // NOLINT

  bool Ok() const { return m_state.index() == 0; }
  explicit operator bool() const { return Ok(); }

  const T& Value() const& { return std::get<0>(m_state); }
  T& Value() & { return std::get<0>(m_state); }
  T&& Value() && { return std::get<0>(std::move(m_state)); }
  const QVBinaryError& Error() const { return std::get<1>(m_state); }

 private:
  std::variant<T, QVBinaryError> m_state;
};

// Success, or the reason of a failure, for operations without a value.
class [[nodiscard]] QVBinaryStatus {
 public:
  QVBinaryStatus() = default;
  QVBinaryStatus(QVBinaryError error) : m_error(std::move(error)), m_failed(true) {}  // NOLINT

  bool Ok() const { return !m_failed; }
  explicit operator bool() const { return Ok(); }
  const QVBinaryError& Error() const { return m_error; }

 private:
  QVBinaryError m_error{QVBinaryErrorCode::FileError, {}};
  bool m_failed = false;
};

}  // namespace ashvale
