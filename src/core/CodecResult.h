#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace ashvale {

using Bytes = std::vector<std::uint8_t>;

// Why a codec, cipher or local-file operation failed.
enum class CodecErrorCode {
  InvalidBase64,  // text is not standard Base64
  InvalidHex,     // odd digit count or a character that is not a hex digit
  InvalidKey,     // key or initialisation vector of the wrong length
  InvalidLength,  // a length prefix or block count that does not fit the data
  CorruptData,    // the compressed stream is damaged or does not match its length prefix
  BadPadding,     // deciphered data does not end in valid padding (wrong key, IV or damaged line)
  CipherFailure,  // the cipher library refused the operation
  TooLarge,       // input larger than the format can describe
  FileError,      // a file could not be opened, read or written
  NotOpen,        // the reader or writer was already closed
};

struct CodecError {
  CodecErrorCode code;
  std::string message;
};

// The value of a codec operation, or the reason it failed.
template <class T>
class [[nodiscard]] CodecResult {
 public:
  CodecResult(T value) : m_state(std::in_place_index<0>, std::move(value)) {}  // NOLINT(google-explicit-constructor)
  CodecResult(CodecError error) : m_state(std::in_place_index<1>, std::move(error)) {}  // NOLINT

  bool Ok() const { return m_state.index() == 0; }
  explicit operator bool() const { return Ok(); }

  const T& Value() const& { return std::get<0>(m_state); }
  T& Value() & { return std::get<0>(m_state); }
  T&& Value() && { return std::get<0>(std::move(m_state)); }
  const CodecError& Error() const { return std::get<1>(m_state); }

 private:
  std::variant<T, CodecError> m_state;
};

// Success or the reason of a failure, for operations without a value.
class [[nodiscard]] CodecStatus {
 public:
  CodecStatus() = default;
  CodecStatus(CodecError error) : m_error(std::move(error)), m_failed(true) {}  // NOLINT

  bool Ok() const { return !m_failed; }
  explicit operator bool() const { return Ok(); }
  const CodecError& Error() const { return m_error; }

 private:
  CodecError m_error{CodecErrorCode::CipherFailure, {}};
  bool m_failed = false;
};

}  // namespace ashvale
