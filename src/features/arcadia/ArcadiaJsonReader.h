#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "core/JsonInteger.h"

namespace ashvale {

// Reads the fields of the realm's reward overrides: a missing or null field leaves its value as it
// was; the first field of the wrong kind or out of range is the error kept, and reading goes on.
struct ArcadiaJsonReader {
  std::string* error;
  bool failed = false;

  void Fail(std::string why) {
    if (!failed && error) *error = std::move(why);
    failed = true;
  }
  const nlohmann::json* Member(const nlohmann::json& object, const char* key) {
    const auto found = object.find(key);
    return found == object.end() || found->is_null() ? nullptr : &*found;
  }
  void Int(const nlohmann::json& object, const char* key, std::int32_t& out) {
    const nlohmann::json* value = Member(object, key);
    if (!value) return;
    const std::optional<std::int32_t> read = JsonIntegerOf<std::int32_t>(*value);
    if (!read) return Fail(std::string("\"") + key + "\" " + JsonIntegerFault<std::int32_t>(*value));
    out = *read;
  }
  void Text(const nlohmann::json& object, const char* key, std::string& out) {
    const nlohmann::json* value = Member(object, key);
    if (!value) return;
    if (!value->is_string()) return Fail(std::string("\"") + key + "\" is not a text");
    out = value->get<std::string>();
  }
};

}  // namespace ashvale
