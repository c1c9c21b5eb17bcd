#pragma once

#include <stdexcept>
#include <string>
#include <utility>

namespace ashvale {

// Why a typed read of a sync object failed.
enum class QVSyncReadErrorKind {
  // A text that is not a number of the asked kind.
  Format,
  // A number outside the asked type's range.
  Overflow,
  // A value of another kind than the one asked for.
  InvalidCast,
  // A none value where a value is needed.
  NullReference,
};

// The failure of a typed read (GetInt, GetFloat, GetInts, GetStrings, GetValue<T>). The getters do not
// report it themselves: it goes to the caller (a record's Import, and from there the save engine's load).
class QVSyncReadError : public std::runtime_error {
 public:
  QVSyncReadError(QVSyncReadErrorKind kind, const std::string& message, std::string key = {})
      : std::runtime_error(message), m_kind(kind), m_key(std::move(key)) {}
  QVSyncReadErrorKind Kind() const { return m_kind; }
  // The key whose value failed to read; empty when the read was not of one key.
  const std::string& Key() const { return m_key; }

 private:
  QVSyncReadErrorKind m_kind;
  std::string m_key;
};

}  // namespace ashvale
