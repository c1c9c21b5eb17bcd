#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ashvale::json_text {

// Compact JSON written straight into a caller's buffer, byte for byte as the JSON library dumps the
// same values (non-ASCII text kept as it is), so a buffer kept between uses makes no allocation.

// Whether the text is well-formed UTF-8 (no overlong form, surrogate or code point past U+10FFFF):
// the text the JSON library writes unchanged.
bool IsValidUtf8(std::string_view text);
// The text as a JSON string: quote, backslash and the control characters escaped. The text must be
// valid UTF-8 (the library refuses or replaces any other, which this does not do).
void AppendString(std::string& out, std::string_view text);
// The same without the quotes around it: for a string appended in pieces.
void AppendEscaped(std::string& out, std::string_view text);
// A JSON string, or null for none.
void AppendStringOrNull(std::string& out, const std::optional<std::string>& text);
void AppendInteger(std::string& out, std::int64_t value);

}  // namespace ashvale::json_text
