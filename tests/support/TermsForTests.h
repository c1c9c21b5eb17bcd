#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "core/TermTable.h"
#include "platform/ui/LocalizationRuntime.h"
#include "platform/ui/UIPopupList.h"

namespace testing_support {

// A term table, a localisation runtime and an older toolkit's localisation of the test's own: while
// it lives the term lookups, the language choice, the table languages, the ready flag, the start-up
// record and the older toolkit's languages reach them (no table loaded, no language, not ready), and
// the ones reached before come back after it, also when the test stops at a failed assertion.
// Replaces resetting the process's terms and language before and after a test.
class OwnTerms {
 public:
  OwnTerms()
      : m_tableBefore(ashvale::TermTable::Use(&m_table)),
        m_runtimeBefore(platform::LocalizationRuntime::Use(&m_runtime)),
        m_toolkitBefore(platform::ToolkitLocalization::Use(&m_toolkit)) {}
  ~OwnTerms() {
    platform::ToolkitLocalization::Use(m_toolkitBefore);
    platform::LocalizationRuntime::Use(m_runtimeBefore);
    ashvale::TermTable::Use(m_tableBefore);
  }
  OwnTerms(const OwnTerms&) = delete;
  OwnTerms& operator=(const OwnTerms&) = delete;

 private:
  ashvale::TermTable m_table;
  platform::LocalizationRuntime m_runtime;
  platform::ToolkitLocalization m_toolkit;
  ashvale::TermTable* m_tableBefore;
  platform::LocalizationRuntime* m_runtimeBefore;
  platform::ToolkitLocalization* m_toolkitBefore;
};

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
