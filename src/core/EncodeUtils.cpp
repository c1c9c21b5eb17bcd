/*
 * Turns bytes and text into the text and digest forms that tokens are built from, holding no state
 * between calls.
 */
#include "core/EncodeUtils.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <stdexcept>

#include "core/Base64.h"

namespace ashvale {

Bytes EncodeUtils::ComputeHMACSHA256Hash(std::span<const std::uint8_t> key, std::span<const std::uint8_t> data) {
  // Sized for the largest digest the library can produce; the call reports the real length, and
  // the resize below cuts the buffer down to it.
  Bytes mac(EVP_MAX_MD_SIZE);
  unsigned int length = 0;
  // A null key pointer is refused by the library even with length 0; an empty key must still work.
  static const unsigned char kEmpty = 0;
  const unsigned char* keyData = key.empty() ? &kEmpty : key.data();
  if (HMAC(EVP_sha256(), keyData, static_cast<int>(key.size()), data.data(), data.size(), mac.data(), &length) ==
      nullptr) {
    throw std::runtime_error("HMAC-SHA256 is unavailable");
  }
  mac.resize(length);
  return mac;
}

std::string EncodeUtils::ToHexString(std::span<const std::uint8_t> bytes) {
  constexpr std::string_view kDigits = "0123456789ABCDEF";
  std::string hex;
  hex.reserve(bytes.size() * 2);
  for (const std::uint8_t b : bytes) {
    // High nibble first: 0x2F gives index 2, then index 15, so "2F".
    hex += kDigits[b >> 4];
    hex += kDigits[b & 0x0F];
  }
  return hex;
}

std::string EncodeUtils::Base64Encode(std::string_view plainText) {
  return Base64::Encode(plainText);
}

}  // namespace ashvale
