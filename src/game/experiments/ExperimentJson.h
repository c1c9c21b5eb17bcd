#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace ashvale {

// Reading the JSON documents of the experiment configuration from outside text (preference caches,
// saved experiments, service answers). A document is refused before parsing when it is longer than
// kMaxDocumentBytes or nests deeper than kMaxDepth, so a hostile cache costs neither memory nor stack.
class ExperimentJson {
 public:
  static constexpr std::size_t kMaxDocumentBytes = 1024 * 1024;
  static constexpr int kMaxDepth = 32;

  struct Result {
    std::optional<nlohmann::json> value;
    std::string error;  // why the text was refused; empty on success
  };

  // The text as a JSON object; anything else is refused with the reason.
  static Result ParseObject(std::string_view text);
  // The text as a JSON array; anything else is refused with the reason.
  static Result ParseArray(std::string_view text);
  // The text is above the size limit or nests objects and arrays deeper than the depth limit.
  static bool OverLimits(std::string_view text);
  // The deepest nesting of a parsed value (a scalar is 0); stops counting past limit.
  static int ValueDepth(const nlohmann::json& value, int limit);
};

}  // namespace ashvale
