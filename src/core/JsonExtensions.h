#pragma once

#include <exception>
#include <optional>
#include <string>
#include <string_view>

#include "core/JsonRecord.h"
#include "core/TypeKey.h"
#include "platform/engine/TextNesting.h"

namespace ashvale {

// JSON text to object and back for the framework (REST layer, framework objects). No error
// escapes: a failure is written to the error log and the result is none (Serialize) or the default
// of T (Deserialize). The text that failed is never logged: it may be a reply holding tokens.
class JsonExtensions {
 public:
  template <class T>
  static std::optional<std::string> Serialize(const T& data) {
    try {
      return platform::DumpJson(OrderedJson(data));
    } catch (const std::exception& error) {
      LogSerializeFailure(TypeFullNameOf(data), error);
      return std::nullopt;
    }
  }

  template <class T>
  static T Deserialize(std::string_view data) {
    try {
      T value{};
      platform::ParseJson<OrderedJson>(data).get_to(value);
      return value;
    } catch (const std::exception& error) {
      LogDeserializeFailure(data, error);
      return T{};
    }
  }

 private:
  static void LogSerializeFailure(const std::string& typeName, const std::exception& error);
  static void LogDeserializeFailure(std::string_view data, const std::exception& error);
};

}  // namespace ashvale
