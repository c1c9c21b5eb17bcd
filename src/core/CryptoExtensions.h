#pragma once

#include <string>
#include <string_view>

namespace ashvale {

// Digests of texts as the REST layer's signatures use them. Texts are taken as their UTF-8 bytes.
class CryptoExtensions {
 public:
  // 32 lower-case hex digits of the MD5 of the input.
  static std::string ToMD5(std::string_view input);
  // Base64 of the HMAC-SHA1 of the input under the key.
  static std::string ToHMACSHA1(std::string_view input, std::string_view secretKey);
};

}  // namespace ashvale
