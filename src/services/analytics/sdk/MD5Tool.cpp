#include "services/analytics/sdk/MD5Tool.h"

#include <cctype>
#include <cstddef>
#include <cstdint>

#include "core/CryptoExtensions.h"

namespace ashvale {

namespace {

// The text's UTF-8 read as characters, each non-ASCII one replaced by "?" per UTF-16 unit (two for
// a character beyond the basic plane); a byte that starts no valid sequence counts as one "?".
std::string AsciiOf(std::string_view input) {
  std::string ascii;
  ascii.reserve(input.size());
  std::size_t i = 0;
  while (i < input.size()) {
    const auto lead = static_cast<std::uint8_t>(input[i]);
    if (lead < 0x80) {
      ascii.push_back(static_cast<char>(lead));
      ++i;
      continue;
    }
    std::size_t length = lead >= 0xF0 && lead <= 0xF4 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 && lead < 0xE0 ? 2 : 0;
    if (lead >= 0xF5) length = 0;
    bool valid = length != 0 && i + length <= input.size();
    for (std::size_t k = 1; valid && k < length; ++k)
      valid = (static_cast<std::uint8_t>(input[i + k]) & 0xC0) == 0x80;
    if (!valid) {
      ascii.push_back('?');
      ++i;
      continue;
    }
    ascii.append(length == 4 ? 2 : 1, '?');
    i += length;
  }
  return ascii;
}

}  // namespace

std::string MD5Tool::CalculateMD5Hash(std::string_view input) {
  std::string hash = CryptoExtensions::ToMD5(AsciiOf(input));
  for (char& c : hash) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return hash;
}

}  // namespace ashvale
