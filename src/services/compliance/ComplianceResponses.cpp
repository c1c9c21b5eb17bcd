/*
 * Turns parsed JSON values into the texts that the answer records use for their signature and for
 * phrase lookup.
 */
#include "services/compliance/ComplianceResponses.h"

namespace ashvale::Compliance {

std::string UserDataText(const OrderedJson& value) {
  // A string is returned without quotes, whereas dump would add them: "7" and 7 both give 7.
  if (value.is_string()) return value.get<std::string>();
  if (value.is_null()) return std::string();
  return value.dump();
}

const std::string& GetLanguageContentResponse::LanguageTextStr() const {
  // Computed on the first call and kept, so languageText must be complete before then; later
  // changes to it are not seen.
  if (!m_languageTextStr) m_languageTextStr = languageText ? languageText->dump() : std::string();
  return *m_languageTextStr;
}

const std::map<std::string, std::string>& GetLanguageContentResponse::LanguageTextDict() const {
  if (!m_languageTextDict) {
    m_languageTextDict.emplace();
    if (languageText && languageText->is_object()) {
      // Entries whose value is not a string are skipped, and the rest of the map is still filled.
      for (const auto& [key, value] : languageText->items())
        if (value.is_string()) (*m_languageTextDict)[key] = value.get<std::string>();
    }
  }
  return *m_languageTextDict;
}

}  // namespace ashvale::Compliance
