#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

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
    if (!value->is_number_integer()) return Fail(std::string("\"") + key + "\" is not a whole number");
    const auto read = value->get<std::int64_t>();
    if (read < std::numeric_limits<std::int32_t>::min() || read > std::numeric_limits<std::int32_t>::max())
      return Fail(std::string("\"") + key + "\" is out of range");
    out = static_cast<std::int32_t>(read);
  }
  void Text(const nlohmann::json& object, const char* key, std::string& out) {
    const nlohmann::json* value = Member(object, key);
    if (!value) return;
    if (!value->is_string()) return Fail(std::string("\"") + key + "\" is not a text");
    out = value->get<std::string>();
  }
};

}  // namespace ashvale
