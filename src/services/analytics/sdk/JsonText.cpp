/*
 * Appends compact JSON text to a caller's string and checks UTF-8 beforehand. The appenders only
 * add to the end of the string and share no state. Escaping works bytewise and does not validate,
 * so IsValidUtf8 has to have accepted the text first.
 */
#include "services/analytics/sdk/JsonText.h"

#include <charconv>

namespace ashvale::json_text {

bool IsValidUtf8(std::string_view text) {
  const auto* byte = reinterpret_cast<const unsigned char*>(text.data());
  const auto* const end = byte + text.size();
  // The second byte's range after a lead byte; the bytes after it are 80..BF.
  const auto inRange = [](unsigned char value, unsigned char low, unsigned char high) {
    return value >= low && value <= high;
  };
  while (byte < end) {
    const unsigned char lead = *byte;
    if (lead < 0x80) {
      ++byte;
      continue;
    }
    int length = 0;
    // Four lead bytes narrow the second byte's range: E0 and F0 to exclude overlong forms, ED to
    // exclude surrogates (ED A0 80 would be U+D800), F4 to stop at U+10FFFF (F4 8F BF BF).
    unsigned char low = 0x80, high = 0xBF;
    if (inRange(lead, 0xC2, 0xDF)) {
      length = 2;
    } else if (inRange(lead, 0xE0, 0xEF)) {
      length = 3;
      if (lead == 0xE0) low = 0xA0;
      if (lead == 0xED) high = 0x9F;
    } else if (inRange(lead, 0xF0, 0xF4)) {
      length = 4;
      if (lead == 0xF0) low = 0x90;
      if (lead == 0xF4) high = 0x8F;
    } else {
      return false;
    }
    // The length test comes first, so a sequence cut off at the end is refused before byte[1] is
    // read.
    if (end - byte < length || !inRange(byte[1], low, high)) return false;
    for (int next = 2; next < length; ++next)
      if (!inRange(byte[next], 0x80, 0xBF)) return false;
    byte += length;
  }
  return true;
}

void AppendString(std::string& out, std::string_view text) {
  out += '"';
  AppendEscaped(out, text);
  out += '"';
}

void AppendEscaped(std::string& out, std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::size_t plain = 0;  // the start of the run of bytes not yet appended
  for (std::size_t at = 0; at < text.size(); ++at) {
    const auto byte = static_cast<unsigned char>(text[at]);
    if (byte >= 0x20 && byte != '"' && byte != '\\') continue;
    // Flushes the plain run before the escape: for a"b this appends a, then the escaped quote, and
    // the append after the loop adds b.
    out.append(text.data() + plain, at - plain);
    plain = at + 1;
    switch (byte) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\f':
        out += "\\f";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default: {
        const char escaped[] = {'\\', 'u', '0', '0', kHex[byte >> 4], kHex[byte & 0xF]};
        out.append(escaped, sizeof escaped);
        break;
      }
    }
  }
  out.append(text.data() + plain, text.size() - plain);
}

void AppendStringOrNull(std::string& out, const std::optional<std::string>& text) {
  if (text) {
    AppendString(out, *text);
  } else {
    out += "null";
  }
}

void AppendInteger(std::string& out, std::int64_t value) {
  // The longest value, -9223372036854775808, takes 20 characters, so to_chars cannot run out of
  // room and its error code is not checked.
  char digits[24];
  const auto written = std::to_chars(digits, digits + sizeof digits, value);
  out.append(digits, written.ptr);
}

}  // namespace ashvale::json_text
