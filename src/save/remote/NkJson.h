#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>

namespace ashvale {

// The reader's error of the remote storage records: a text that is not JSON, is too large or too
// deep, or holds a member of the wrong type. Its message names the place (a byte offset or a
// member) and never repeats the text read, which may hold a server key.
class NkJsonError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

namespace nk_json {

// The caps of every text read: the game-server client's answer size and nesting.
inline constexpr std::size_t kMaxBytes = 4 * 1024 * 1024;
inline constexpr std::size_t kMaxNesting = 64;

// Parses `text` as JSON within the caps; `what` names the text in the error ("the answer").
// With `singleQuotes`, names and strings may also be written in single quotes.
nlohmann::json Parse(std::string_view text, const std::string& what, bool singleQuotes = false);

// The text with every single-quoted string rewritten as a double-quoted one (an inner '"' escaped,
// an escaped '\'' unescaped); double-quoted strings and everything else unchanged.
std::string DoubleQuoted(std::string_view text);

}  // namespace nk_json
}  // namespace ashvale
