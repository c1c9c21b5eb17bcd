#pragma once

#include <exception>
#include <optional>
#include <string>
#include <string_view>

#include "core/JsonRecord.h"
#include "platform/engine/TextNesting.h"

namespace ashvale {

// JSON text to object and back for game code. No error escapes: a failure is reported through
// ErrorReporting::RecordException and the result is none (Serialize) or the default of T
// (Deserialize; use std::optional<Record> where "no record" must be told apart).
class QVJson {
 public:
  template <class T>
  static std::optional<std::string> Serialize(const T& object) {
    try {
      return platform::DumpJson(OrderedJson(object));
    } catch (const std::exception& error) {
      ReportFailure(error);
      return std::nullopt;
    }
  }

  template <class T>
  static T Deserialize(std::string_view jsonString) {
    try {
      T value{};
      platform::ParseJson<OrderedJson>(jsonString).get_to(value);
      return value;
    } catch (const std::exception& error) {
      ReportFailure(error);
      return T{};
    }
  }

 private:
  static void ReportFailure(const std::exception& error);
};

}  // namespace ashvale
