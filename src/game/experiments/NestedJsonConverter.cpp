/*
 * Parses a text exactly one level deep; any other value is returned unchanged.
 */
#include "game/experiments/NestedJsonConverter.h"

#include <string>

namespace ashvale {

nlohmann::json NestedJsonConverter::ReadJson(const nlohmann::json& value) {
  if (value.is_string()) return nlohmann::json::parse(value.get<std::string>());
  return value;
}

}  // namespace ashvale
