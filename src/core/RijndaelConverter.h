#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "core/CodecResult.h"

namespace ashvale {

// Text cipher: AES (Rijndael with the 128-bit block) in CBC mode with ISO 10126 padding, the
// ciphertext as standard Base64. Every call starts from the same initialisation vector.
// Immutable after creation; one thread at a time.
class RijndaelConverter {
 public:
  static constexpr std::size_t kBlockSize = 16;

  // keyHex: hex digits of a 16-, 24- or 32-byte key (32 digits give AES-128); iv: 16 bytes.
  static CodecResult<RijndaelConverter> Create(std::string_view keyHex, std::span<const std::uint8_t> iv);

  RijndaelConverter(const RijndaelConverter&) = default;
  RijndaelConverter& operator=(const RijndaelConverter&) = default;
  RijndaelConverter(RijndaelConverter&&) noexcept = default;
  RijndaelConverter& operator=(RijndaelConverter&&) noexcept = default;
  ~RijndaelConverter();

  // Each pair of hex digits becomes one byte; blank text gives no bytes; an odd digit count or a
  // character that is not a hex digit is an error.
  static CodecResult<Bytes> FromHexString(std::string_view hexString);

  // Blank text gives the empty text; otherwise the untrimmed value's bytes are enciphered.
  CodecResult<std::string> Encrypt(std::string_view value) const;
  // Blank text gives the empty text; bad Base64, a ciphertext that is not whole blocks, or bad
  // padding (wrong key, wrong IV, damaged text) is an error.
  CodecResult<std::string> Decrypt(std::string_view value) const;

  // ISO 10126: n = 1..16 bytes so the length becomes a whole number of blocks; n - 1 random bytes
  // and then the byte n. Fails only when the random source fails.
  static CodecResult<Bytes> PadIso10126(std::span<const std::uint8_t> plain);
  // Checks the count byte and drops the padding; the random bytes are not checked.
  static CodecResult<Bytes> UnpadIso10126(Bytes padded);

 private:
  RijndaelConverter(Bytes key, std::array<std::uint8_t, kBlockSize> iv);

  Bytes m_key;
  std::array<std::uint8_t, kBlockSize> m_iv{};
};

}  // namespace ashvale
