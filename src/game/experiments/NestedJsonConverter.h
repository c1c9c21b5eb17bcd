#pragma once

#include <nlohmann/json.hpp>

namespace ashvale {

// Reads a JSON value that is either the object itself or a text holding its JSON document, and
// writes the value as itself.
struct NestedJsonConverter {
  static bool CanConvert() { return true; }
  // The value in place, or the text's document; throws nlohmann::json::exception when neither reads.
  static nlohmann::json ReadJson(const nlohmann::json& value);
  static nlohmann::json WriteJson(const nlohmann::json& value) { return value; }
};

}  // namespace ashvale
