/*
 * Turns texts into an MD5 hex string or a Base64 HMAC-SHA1 through OpenSSL, throwing
 * std::runtime_error when the library call fails.
 */
#include "core/CryptoExtensions.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <array>
#include <stdexcept>

#include "core/Base64.h"

namespace ashvale {

std::string CryptoExtensions::ToMD5(std::string_view input) {
  // Sized for the largest digest the library can produce; only the first length bytes are filled.
  std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
  unsigned int length = 0;
  if (EVP_Digest(input.data(), input.size(), digest.data(), &length, EVP_md5(), nullptr) != 1 || length != 16) {
    throw std::runtime_error("MD5 digest is unavailable");  // only when the crypto library is broken
  }
  constexpr std::string_view kDigits = "0123456789abcdef";
  std::string hex;
  hex.reserve(32);
  for (unsigned int i = 0; i < length; ++i) {
    // The high half of the byte comes first, so 0xA7 becomes "a7".
    hex += kDigits[digest[i] >> 4];
    hex += kDigits[digest[i] & 0x0F];
  }
  return hex;
}

std::string CryptoExtensions::ToHMACSHA1(std::string_view input, std::string_view secretKey) {
  std::array<unsigned char, EVP_MAX_MD_SIZE> mac{};
  unsigned int length = 0;
  // The library refuses a null key pointer even with length 0; an empty key must still work.
  static const char kEmpty = 0;
  const char* keyData = secretKey.empty() ? &kEmpty : secretKey.data();
  if (HMAC(EVP_sha1(), keyData, static_cast<int>(secretKey.size()),
           reinterpret_cast<const unsigned char*>(input.data()), input.size(), mac.data(), &length) == nullptr) {
    throw std::runtime_error("HMAC-SHA1 is unavailable");
  }
  // Only the bytes reported in length are encoded: SHA-1 gives 20, hence 28 Base64 characters
  // including the padding.
  return Base64::Encode(std::span<const std::uint8_t>(mac.data(), length));
}

}  // namespace ashvale
