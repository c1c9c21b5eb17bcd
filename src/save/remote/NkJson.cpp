#include "save/remote/NkJson.h"

#include "platform/engine/TextNesting.h"

namespace ashvale::nk_json {

std::string DoubleQuoted(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '"') {
      // A double-quoted string is copied as it is, escapes included.
      out += c;
      for (++i; i < text.size(); ++i) {
        out += text[i];
        if (text[i] == '\\' && i + 1 < text.size()) {
          out += text[++i];
        } else if (text[i] == '"') {
          break;
        }
      }
    } else if (c == '\'') {
      out += '"';
      for (++i; i < text.size(); ++i) {
        const char d = text[i];
        if (d == '\\' && i + 1 < text.size()) {
          const char next = text[++i];
          if (next == '\'') {
            out += '\'';
          } else {
            out += '\\';
            out += next;
          }
        } else if (d == '"') {
          out += "\\\"";
        } else if (d == '\'') {
          break;
        } else {
          out += d;
        }
      }
      out += '"';  // an unterminated string stays unterminated for the reader: it is closed past the end
      if (i >= text.size()) out.pop_back();
    } else {
      out += c;
    }
  }
  return out;
}

nlohmann::json Parse(std::string_view text, const std::string& what, bool singleQuotes) {
  if (text.size() > kMaxBytes) throw NkJsonError(what + " is larger than " + std::to_string(kMaxBytes) + " bytes");
  const std::string converted = singleQuotes ? DoubleQuoted(text) : std::string();
  const std::string_view source = singleQuotes ? std::string_view(converted) : text;
  if (const auto past = platform::FindJsonNestingPastLimit(source, kMaxNesting))
    throw NkJsonError(what + " nests deeper than " + std::to_string(kMaxNesting) + " levels (at byte " +
                      std::to_string(*past) + ")");
  try {
    return nlohmann::json::parse(source);
  } catch (const nlohmann::json::parse_error& error) {
    // The reader's own message quotes what it read last; only the place is kept.
    throw NkJsonError(what + " is not JSON (at byte " + std::to_string(error.byte) + ")");
  }
}

}  // namespace ashvale::nk_json
