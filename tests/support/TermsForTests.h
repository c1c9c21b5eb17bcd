#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "core/TermTable.h"

namespace testing_support {

// Replaces the term table with one in which each listed term reads as its own key, so that a test
// can tell which term a screen showed. False when the table did not load.
inline bool LoadTermsReadingAsTheirKeys(std::initializer_list<std::string_view> keys) {
  std::string json = R"({"languages": ["en"], "terms": {)";
  bool first = true;
  for (std::string_view key : keys) {
    if (!first) json += ",";
    first = false;
    json += "\"" + std::string(key) + "\": {\"en\": \"" + std::string(key) + "\"}";
  }
  return ashvale::TermTable::LoadFromJson(json + "}}", "test terms");
}

}  // namespace testing_support
