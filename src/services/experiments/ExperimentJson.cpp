/*
 * Turns text into a JSON object or array, reporting refusals as an error text in the result
 * instead of throwing. Size and nesting are checked on the raw text first, so an oversized or too
 * deep document never reaches the parser. The two depth counters serve different stages: one scans
 * text, the other walks a parsed value.
 */
#include "services/experiments/ExperimentJson.h"

#include <algorithm>
#include <exception>

#include "core/JsonRecord.h"

namespace ashvale {
namespace {

ExperimentJson::Result Parse(std::string_view text, nlohmann::json::value_t kind, const char* kindName) {
  ExperimentJson::Result result;
  if (text.size() > ExperimentJson::kMaxDocumentBytes) {
    result.error = "the text is " + std::to_string(text.size()) + " bytes, above the limit of " +
                   std::to_string(ExperimentJson::kMaxDocumentBytes);
    return result;
  }
  if (ExperimentJson::NestingDepth(text, ExperimentJson::kMaxDepth) > ExperimentJson::kMaxDepth) {
    result.error = "the text nests deeper than " + std::to_string(ExperimentJson::kMaxDepth) + " levels";
    return result;
  }
  try {
    nlohmann::json value = nlohmann::json::parse(text);
    // Valid JSON of the wrong kind is refused as well: "[1]" given to ParseObject yields an error
    // and no value.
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

// Brackets inside strings do not count, and a backslash shields the next character, so an escaped
// quote does not end the string. {"a":[1,"]"]} gives 2. The scan stops at the first level past the
// limit.
int ExperimentJson::NestingDepth(std::string_view text, int limit) {
  int depth = 0;
  int deepest = 0;
  bool inString = false;
  bool escaped = false;
  for (const char c : text) {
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
    } else if (c == '{' || c == '[') {
      deepest = std::max(deepest, ++depth);
      if (deepest > limit) return deepest;
    } else if (c == '}' || c == ']') {
      --depth;
    }
  }
  return deepest;
}

// A scalar counts 0 and an empty object or array 1. The answer is at most limit + 1: with limit 1,
// [[[]]] gives 2, which is enough to tell that it is too deep.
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
