#pragma once

#include <cstddef>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace platform {

// How deep any nested text the program reads may go (XML elements, JSON arrays and objects, sync
// object values). Real content stays far below; a deeper text is refused before a tree is built,
// so neither building, walking, printing nor freeing one can exhaust the stack.
inline constexpr std::size_t kMaxTextNesting = 256;

// The byte offset of the first bracket of a JSON text that opens a level past the limit, or none
// when the text stays within it. Brackets inside strings do not count; the scan does not check
// anything else, which the JSON reader does afterwards.
inline std::optional<std::size_t> FindJsonNestingPastLimit(std::string_view text,
                                                           std::size_t limit = kMaxTextNesting) {
  std::size_t depth = 0;
  bool inString = false;
  bool escaped = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (escaped) {
        escaped = false;
      } else if (c == '\\') {
        escaped = true;
      } else if (c == '"') {
        inString = false;
      }
      continue;
    }
    if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > limit) return i;
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  return std::nullopt;
}

// The message of a JSON text refused for its depth.
inline std::string JsonTooDeepMessage(std::size_t limit = kMaxTextNesting) {
  return "JSON nested deeper than " + std::to_string(limit) + " levels";
}

// Json::parse with the nesting limit: a deeper text is refused before anything is built, as a
// parse error (exceptions allowed) or as a discarded value, exactly as the reader reports a text
// that is not JSON, so every caller's existing handling of bad JSON applies.
template <class Json>
Json ParseJson(std::string_view text, bool allowExceptions = true) {
  if (const auto at = FindJsonNestingPastLimit(text)) {
    if (!allowExceptions) return Json(Json::value_t::discarded);
    throw Json::parse_error::create(101, *at + 1, JsonTooDeepMessage(), nullptr);
  }
  return Json::parse(text, nullptr, allowExceptions);
}

// Json::dump for every text the program writes or sends. A string holding bytes that are not UTF-8
// (kept as raw bytes from a stored file or a download) is written with U+FFFD in place of each
// malformed sequence, the way the sync object writes its texts, instead of failing the whole
// document: one bad text must not stop a save.
template <class Json>
std::string DumpJson(const Json& value, int indent = -1) {
  return value.dump(indent, ' ', false, Json::error_handler_t::replace);
}

}  // namespace platform
