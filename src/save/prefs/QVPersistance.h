#pragma once

#include <exception>
#include <optional>
#include <string>
#include <string_view>

#include "core/JsonRecord.h"
#include "core/QVJson.h"
#include "platform/engine/TextNesting.h"

namespace ashvale {

// Whole objects kept as JSON text in the engine's stored preferences, each under its key as the
// engine's entry name (no prefix). The preference store does not list these entries, so it never
// sees them; its DeleteAll removes them with everything else. Without a running engine nothing is
// stored and nothing is found. Main thread only.
class QVPersistance {
 public:
  // Stores the JSON text of the object under the key, then has the engine write its preferences
  // to disk. An object without a JSON form is reported and nothing is stored.
  template <class T>
  static void SetObject(std::string_view key, const T& object) {
    if (std::optional<std::string> text = QVJson::Serialize(object)) StoreText(key, *text);
  }

  // The object of type T read from the entry; none, reported, when the entry is missing or its
  // text is no T. A report names the key and the failure, never the stored text.
  template <class T>
  static std::optional<T> GetObject(std::string_view key) {
    const std::optional<std::string> text = ReadText(key);
    try {
      if (!text) throw JsonValueError("there is no text entry under the key");
      T value{};
      platform::ParseJson<OrderedJson>(*text).get_to(value);
      return value;
    } catch (const std::exception& error) {
      ReportReadFailure(key, error);
      return std::nullopt;
    }
  }

  // Whether the engine has an entry of that name (of any type).
  static bool Has(std::string_view key);
  // Deletes the entry of that name.
  static void Delete(std::string_view key);

 private:
  static void StoreText(std::string_view key, const std::string& text);
  static std::optional<std::string> ReadText(std::string_view key);
  static void ReportReadFailure(std::string_view key, const std::exception& error);
};

}  // namespace ashvale
