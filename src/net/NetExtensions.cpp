/*
 * Builds query strings: AppendQueryParams writes the separators itself and sends keys and values
 * through EscapeQueryComponent, so a separator inside a value arrives encoded.
 */
#include "net/NetExtensions.h"

namespace ashvale {

namespace {
bool IsUnreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_' || c == '~';
}
}  // namespace

std::string NetExtensions::EscapeQueryComponent(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (const char ch : text) {
    // Plain char may be signed; without the cast a byte of 0x80 or more could give a negative
    // index into kHex.
    const auto c = static_cast<unsigned char>(ch);
    if (IsUnreserved(c)) {
      out.push_back(ch);
    } else {
      out.push_back('%');
      // High half first: a space, 0x20, becomes %20.
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 0x0f]);
    }
  }
  return out;
}

std::string NetExtensions::AppendQueryParams(std::string_view url, const QueryParameters& parameters) {
  std::string out(url);
  if (parameters.empty()) return out;
  // Added without looking at url, which must therefore come without a query or fragment.
  out.push_back('?');
  bool first = true;
  for (const auto& [key, value] : parameters) {
    if (!first) out.push_back('&');
    first = false;
    out += EscapeQueryComponent(key);
    out.push_back('=');
    out += EscapeQueryComponent(value);
  }
  return out;
}

}  // namespace ashvale
