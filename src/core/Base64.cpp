/*
 * Converts bytes to padded Base64 text and back. Both directions work through a bit buffer:
 * encoding cuts 24 bits into four 6-bit alphabet indexes, and decoding collects 6-bit values until
 * a whole byte is ready. Bad input comes back as an InvalidBase64 result, never as partial output.
 */
#include "core/Base64.h"

#include <array>

namespace ashvale {
namespace {

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Inverts the alphabet at compile time; -1 marks every character outside it. That includes '=', so
// Decode must handle padding before its lookup.
constexpr std::array<std::int8_t, 256> MakeDecodeTable() {
  std::array<std::int8_t, 256> table{};
  for (auto& entry : table) entry = -1;
  for (std::size_t i = 0; i < kAlphabet.size(); ++i)
    table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::int8_t>(i);
  return table;
}

constexpr auto kDecodeTable = MakeDecodeTable();

bool IsSkippedBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

CodecError Invalid(std::string message) {
  return {CodecErrorCode::InvalidBase64, std::move(message)};
}

}  // namespace

std::string Base64::Encode(std::span<const std::uint8_t> bytes) {
  std::string out;
  // Rounds up to whole groups of four: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
  out.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    const std::uint32_t n = (std::uint32_t{bytes[i]} << 16) | (std::uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
    out += kAlphabet[(n >> 18) & 63];
    out += kAlphabet[(n >> 12) & 63];
    out += kAlphabet[(n >> 6) & 63];
    out += kAlphabet[n & 63];
  }
  const std::size_t rest = bytes.size() - i;
  // One byte left fills two characters, the second padded with zero bits: 0x4D gives indexes 19
  // and 16, so "TQ==".
  if (rest == 1) {
    const std::uint32_t n = std::uint32_t{bytes[i]} << 16;
    out += kAlphabet[(n >> 18) & 63];
    out += kAlphabet[(n >> 12) & 63];
    out += "==";
  } else if (rest == 2) {
    const std::uint32_t n = (std::uint32_t{bytes[i]} << 16) | (std::uint32_t{bytes[i + 1]} << 8);
    out += kAlphabet[(n >> 18) & 63];
    out += kAlphabet[(n >> 12) & 63];
    out += kAlphabet[(n >> 6) & 63];
    out += '=';
  }
  return out;
}

std::string Base64::Encode(std::string_view bytes) {
  return Encode(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

CodecResult<Bytes> Base64::Decode(std::string_view text) {
  Bytes out;
  out.reserve(text.size() / 4 * 3);
  std::uint32_t accumulator = 0;
  int bits = 0;
  std::size_t characters = 0;  // non-blank characters, padding included
  std::size_t padding = 0;
  for (const char c : text) {
    if (IsSkippedBlank(c)) continue;
    ++characters;
    if (c == '=') {
      if (++padding > 2) return Invalid("Base64 text has more than two padding characters");
      continue;
    }
    if (padding > 0) return Invalid("Base64 padding in the middle of the text");
    const std::int8_t value = kDecodeTable[static_cast<unsigned char>(c)];
    if (value < 0) return Invalid("Base64 text contains a character outside the alphabet");
    accumulator = (accumulator << 6) | static_cast<std::uint32_t>(value);
    bits += 6;
    // At most 6 bits wait here between characters, so one character completes at most one byte;
    // the count runs 6, 12 to 4, 10 to 2, 8 to 0. Older bits shifted off the top of the
    // accumulator have already been written out.
    if (bits >= 8) {
      bits -= 8;
      out.push_back(static_cast<std::uint8_t>((accumulator >> bits) & 0xFF));
    }
  }
  if (characters % 4 != 0) return Invalid("Base64 text length is not a multiple of 4");
  // Padding stands only for the missing characters of the last group ("x===" is not a group).
  if (padding > 0 && (characters - padding) % 4 != 4 - padding) return Invalid("Base64 padding is misplaced");
  return out;
}

}  // namespace ashvale
