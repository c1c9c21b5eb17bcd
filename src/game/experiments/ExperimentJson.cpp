/*
 * Turns outside text into a JSON value of the one kind the caller asked for, or into a reason for
 * refusing it. ParseObject and ParseArray share one routine that checks length, then nesting, then
 * syntax, then kind; OverLimits offers the first two checks to callers that parse for themselves.
 */
#include "game/experiments/ExperimentJson.h"

#include <algorithm>
#include <exception>

#include "core/JsonRecord.h"
#include "platform/engine/TextNesting.h"

namespace ashvale {
namespace {

ExperimentJson::Result Parse(std::string_view text, nlohmann::json::value_t kind, const char* kindName) {
  ExperimentJson::Result result;
  if (text.size() > ExperimentJson::kMaxDocumentBytes) {
    result.error = "the text is " + std::to_string(text.size()) + " bytes, above the limit of " +
                   std::to_string(ExperimentJson::kMaxDocumentBytes);
    return result;
  }
  // This scan must precede the parse, which would otherwise build the whole nested value first.
  if (platform::FindJsonNestingPastLimit(text, static_cast<std::size_t>(ExperimentJson::kMaxDepth))) {
    result.error = "the text nests deeper than " + std::to_string(ExperimentJson::kMaxDepth) + " levels";
    return result;
  }
  try {
    nlohmann::json value = nlohmann::json::parse(text);
    // Valid JSON of another kind is refused too: "[]" fails ParseObject.
    if (value.type() != kind) {
      result.error = std::string("the text is a JSON ") + value.type_name() + ", not a JSON " + kindName;
      return result;
    }
    result.value = std::move(value);
  } catch (const std::exception& error) {
    result.error = "the text is not JSON: " + JsonFailureText(error);
  }
  return result;
}

}  // namespace

ExperimentJson::Result ExperimentJson::ParseObject(std::string_view text) {
  return Parse(text, nlohmann::json::value_t::object, "object");
}

ExperimentJson::Result ExperimentJson::ParseArray(std::string_view text) {
  return Parse(text, nlohmann::json::value_t::array, "array");
}

bool ExperimentJson::OverLimits(std::string_view text) {
  return text.size() > kMaxDocumentBytes ||
         platform::FindJsonNestingPastLimit(text, static_cast<std::size_t>(kMaxDepth)).has_value();
}

// An empty container counts as 1 and {"a": [1]} as 2. A value nested past the limit gives limit +
// 1, so callers can compare the result with the limit.
int ExperimentJson::ValueDepth(const nlohmann::json& value, int limit) {
  if (!value.is_structured()) return 0;
  // Counting stops past the limit, so the recursion never goes deeper than the limit either.
  if (limit < 1) return 1;
  int deepest = 0;
  for (const auto& item : value) {
    deepest = std::max(deepest, ValueDepth(item, limit - 1));
    if (deepest >= limit) break;
  }
  return deepest + 1;
}

}  // namespace ashvale
