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

namespace {

// Reads a text without building it and keeps where the reader gave up.
class FailurePlaceReader final : public nlohmann::json_sax<nlohmann::json> {
 public:
  std::size_t place = 0;

  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool string(string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  bool start_object(std::size_t) override { return true; }
  bool key(string_t&) override { return true; }
  bool end_object() override { return true; }
  bool start_array(std::size_t) override { return true; }
  bool end_array() override { return true; }
  bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception&) override {
    place = position;
    return false;
  }
};

std::size_t FailurePlace(std::string_view source) {
  FailurePlaceReader reader;
  (void)nlohmann::json::sax_parse(source, &reader);
  return reader.place;
}

}  // namespace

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
  } catch (const nlohmann::json::exception&) {
    // A number too large for a double: the reader's message quotes the number and names no place,
    // so the place is found again by a second pass that only looks for it.
    throw NkJsonError(what + " holds a number out of range (at byte " + std::to_string(FailurePlace(source)) + ")");
  }
}

}  // namespace ashvale::nk_json
