/*
 * Trims, splits, measures and parses UTF-8 text in place: trimmed and split results are views into
 * the caller's text, which must outlive them. Trimming and unit counting go by code points through
 * DecodeAt, which takes a truncated or broken sequence one byte at a time, so a scan still moves
 * on. The number parsers ignore only ASCII white space at the ends, check each character
 * themselves and answer nullopt for text that doesn't fit.
 */
#include "core/SheetTextUtils.h"

#include <charconv>
#include <limits>
#include <string>
#include <system_error>

namespace ashvale {
namespace {

constexpr bool IsAsciiSpace(unsigned char c) {
  // The range from tab to carriage return also takes in line feed, vertical tab and form feed.
  return c == ' ' || (c >= '\t' && c <= '\r');
}

constexpr bool IsUnicodeSpace(char32_t c) {
  if (c < 0x80) return IsAsciiSpace(static_cast<unsigned char>(c));
  return c == 0x85 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 ||
         c == 0x202F || c == 0x205F || c == 0x3000;
}

// Length of the UTF-8 sequence that starts with this byte; 1 for a stray byte.
constexpr std::size_t SequenceLength(unsigned char lead) {
  // Bytes 0x80 to 0xBF only continue a sequence, so one found in lead position counts as stray.
  if (lead < 0xC0) return 1;
  if (lead < 0xE0) return 2;
  if (lead < 0xF0) return 3;
  if (lead < 0xF8) return 4;
  return 1;
}

// Decodes the code point at pos; a malformed sequence reads as one stray byte (U+FFFD).
char32_t DecodeAt(std::string_view text, std::size_t pos, std::size_t& length) {
  const auto lead = static_cast<unsigned char>(text[pos]);
  length = SequenceLength(lead);
  if (length == 1) return lead < 0x80 ? lead : 0xFFFD;
  // A sequence cut off by the end of the text gives up only its first byte; the caller meets the
  // rest as stray bytes.
  if (pos + length > text.size()) {
    length = 1;
    return 0xFFFD;
  }
  // The shifted mask strips the length marker from the lead byte: 0x1F for two bytes, 0x0F for
  // three, 0x07 for four. For E3 80 80 the value goes 3, 0xC0, 0x3000, which is the ideographic
  // space.
  char32_t value = lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    const auto c = static_cast<unsigned char>(text[pos + i]);
    if ((c & 0xC0) != 0x80) {
      length = 1;
      return 0xFFFD;
    }
    value = (value << 6) | (c & 0x3F);
  }
  return value;
}

// Start of the code point that ends at `end` (exclusive).
std::size_t StartOfLastCodePoint(std::string_view text, std::size_t end) {
  // Needs end to be at least 1. The walk back passes at most three continuation bytes, as a
  // sequence has four bytes at most.
  std::size_t start = end - 1;
  const std::size_t limit = end >= 4 ? end - 4 : 0;
  while (start > limit && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) --start;
  std::size_t length = 0;
  DecodeAt(text, start, length);
  // The sequence found must finish exactly at end; otherwise the last byte stands alone. In C2 A0
  // 80 the walk reaches C2, whose two bytes stop one short of the end, so the answer is the
  // position of 80.
  return start + length == end ? start : end - 1;
}

std::string_view TrimStartImpl(std::string_view text) {
  std::size_t pos = 0;
  while (pos < text.size()) {
    const auto c = static_cast<unsigned char>(text[pos]);
    if (c < 0x80) {
      if (!IsAsciiSpace(c)) break;
      ++pos;
      continue;
    }
    std::size_t length = 0;
    if (!IsUnicodeSpace(DecodeAt(text, pos, length))) break;
    pos += length;
  }
  return text.substr(pos);
}

std::string_view TrimEndImpl(std::string_view text) {
  std::size_t end = text.size();
  while (end > 0) {
    const auto c = static_cast<unsigned char>(text[end - 1]);
    if (c < 0x80) {
      if (!IsAsciiSpace(c)) break;
      --end;
      continue;
    }
    const std::size_t start = StartOfLastCodePoint(text, end);
    std::size_t length = 0;
    // A stray byte decodes to U+FFFD, which is not a space, so trimming stops there and keeps it.
    if (!IsUnicodeSpace(DecodeAt(text, start, length))) break;
    end = start;
  }
  return text.substr(0, end);
}

std::string_view TrimAsciiSpace(std::string_view text) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && IsAsciiSpace(static_cast<unsigned char>(text[begin]))) ++begin;
  while (end > begin && IsAsciiSpace(static_cast<unsigned char>(text[end - 1]))) --end;
  return text.substr(begin, end - begin);
}

constexpr bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// For a well-formed unsigned decimal number outside the float range: whether its magnitude is below 1.
bool IsBelowOne(std::string_view number) {
  double value = 0.0;
  const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
  if (result.ec == std::errc()) return value < 1.0;
  // Beyond the double range too: small only when the exponent is negative or, without an exponent,
  // when no digit before the point is other than zero.
  const auto exponent = number.find_first_of("eE");
  if (exponent != std::string_view::npos) return number.find('-', exponent) != std::string_view::npos;
  const std::string_view whole = number.substr(0, number.find('.'));
  return whole.find_first_not_of('0') == std::string_view::npos;
}

}  // namespace

std::string_view SheetTextUtils::Trim(std::string_view text) {
  return TrimEndImpl(TrimStartImpl(text));
}

std::string_view SheetTextUtils::TrimEnd(std::string_view text) {
  return TrimEndImpl(text);
}

// Empty parts are kept: "a,,b," split at the comma gives "a", "", "b" and "", and an empty text
// gives one empty part.
std::vector<std::string_view> SheetTextUtils::Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find(separator, start);
    if (end == std::string_view::npos) {
      parts.push_back(text.substr(start));
      return parts;
    }
    parts.push_back(text.substr(start, end - start));
    start = end + 1;
  }
}

// Turns a count of UTF-16 units into a byte offset. In a text of "a", a four-byte character and
// "b", 3 units give offset 5; so do 2, since a surrogate pair is passed as a whole. A count equal
// to the text's length gives its size, a larger one nullopt.
std::optional<std::size_t> SheetTextUtils::OffsetOfUnits(std::string_view text, std::size_t units) {
  std::size_t pos = 0;
  std::size_t counted = 0;
  while (counted < units) {
    if (pos >= text.size()) return std::nullopt;
    const auto c = static_cast<unsigned char>(text[pos]);
    if (c < 0x80) {
      ++pos;
      ++counted;
      continue;
    }
    std::size_t length = 0;
    const char32_t cp = DecodeAt(text, pos, length);
    pos += length;
    counted += cp >= 0x10000 ? 2 : 1;
  }
  return pos;
}

std::optional<std::int32_t> SheetTextUtils::ParseInt32(std::string_view text) {
  const std::string_view body = TrimAsciiSpace(text);
  std::size_t pos = 0;
  bool negative = false;
  if (pos < body.size() && (body[pos] == '+' || body[pos] == '-')) {
    negative = body[pos] == '-';
    ++pos;
  }
  // Blank text and a lone sign both end up here.
  if (pos == body.size()) return std::nullopt;
  std::int64_t value = 0;
  // One above the largest int32, so that the digits of -2147483648 get through before the sign is
  // applied.
  constexpr std::int64_t kLimit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
  for (; pos < body.size(); ++pos) {
    if (!IsDigit(body[pos])) return std::nullopt;
    value = value * 10 + (body[pos] - '0');
    // Checking after each digit keeps value small enough that the next multiplication can't
    // overflow 64 bits, however long the text.
    if (value > kLimit) return std::nullopt;
  }
  if (negative) value = -value;
  // Turns away 2147483648 without a minus sign, which the limit in the loop lets pass.
  if (value > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
  return static_cast<std::int32_t>(value);
}

std::optional<float> SheetTextUtils::ParseFloat(std::string_view text) {
  std::string_view body = TrimAsciiSpace(text);
  // Checks the shape first: the library reader also takes "inf", "nan" and hexadecimal forms.
  std::size_t pos = 0;
  bool negative = false;
  if (pos < body.size() && (body[pos] == '+' || body[pos] == '-')) {
    negative = body[pos] == '-';
    ++pos;
  }
  const std::size_t numberStart = pos;
  std::size_t digits = 0;
  while (pos < body.size() && IsDigit(body[pos])) ++pos, ++digits;
  if (pos < body.size() && body[pos] == '.') {
    ++pos;
    while (pos < body.size() && IsDigit(body[pos])) ++pos, ++digits;
  }
  // Digits on both sides of the point are counted together, so "5." and ".5" pass while "." does
  // not.
  if (digits == 0) return std::nullopt;
  if (pos < body.size() && (body[pos] == 'e' || body[pos] == 'E')) {
    ++pos;
    if (pos < body.size() && (body[pos] == '+' || body[pos] == '-')) ++pos;
    std::size_t exponentDigits = 0;
    while (pos < body.size() && IsDigit(body[pos])) ++pos, ++exponentDigits;
    if (exponentDigits == 0) return std::nullopt;
  }
  if (pos != body.size()) return std::nullopt;
  // The sign is left out because from_chars takes no leading plus; it is put back on the result.
  const std::string_view number = body.substr(numberStart);
  float value = 0.0f;
  const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
  // This error leaves value unchanged and covers both too small and too large, so IsBelowOne tells
  // them apart from the text: "1e-50" gives zero, "1e50" gives nullopt.
  if (result.ec == std::errc::result_out_of_range) {
    // Too small to hold reads as zero; too large does not parse.
    return IsBelowOne(number) ? std::optional<float>(negative ? -0.0f : 0.0f) : std::nullopt;
  }
  if (result.ec != std::errc() || result.ptr != number.data() + number.size()) return std::nullopt;
  return negative ? -value : value;
}

}  // namespace ashvale
