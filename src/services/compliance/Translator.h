#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "net/Logger.h"
#include "platform/engine/SystemLanguage.h"
#include "services/compliance/SupportedLanguage.h"

namespace ashvale {

// The font the compliance dialogs' rich-text labels switch to for scripts the default font lacks:
// the resource it was loaded from.
struct ComplianceFontAsset {
  std::string resourceKey;
};

// The phrase table of one language for the compliance dialogs, and the current one. A table class
// fills phraseMap with all of its keys.
class Translator {
 public:
  static constexpr const char* kCustomFontResource = "ComplianceAssets/ComplianceCustomFontAsset_Spec";
  static constexpr const char* kCustomFontFallbackResource = "ComplianceCustomFontAsset";

  Translator() = default;
  virtual ~Translator() = default;
  Translator(const Translator&) = delete;
  Translator& operator=(const Translator&) = delete;

  virtual SupportedLanguage Language() const { return SupportedLanguage::EN; }
  virtual bool NeedsCustomFont() const { return false; }

  // Which translator is the current one: the calls reach the choice in use (Use), else the one kept
  // for the process, so a test can own a choice for its life. It starts with none (English at the
  // first request).
  class Choice {
   public:
    Choice() = default;
    Choice(const Choice&) = delete;
    Choice& operator=(const Choice&) = delete;
    // Makes the choice the one the calls reach (none: the process one again); answers the one before.
    static Choice* Use(Choice* choice);

   private:
    friend class Translator;
    static Choice& Current();
    std::unique_ptr<Translator> m_current;
    static inline Choice* s_inUse = nullptr;
  };

  // The current translator; an English one is made when there is none.
  static Translator& Instance();
  // Switches by the engine's system-language value, through its name.
  static void SwitchTranslationViaSystemLanguage(platform::SystemLanguage systemLanguage);
  // Switches by the engine's name of a language: a language without a table gets English; a name
  // the engine does not know keeps the current table.
  static void SwitchTranslationViaSystemLanguageString(std::string_view languageName);
  // Makes a translator of the language current, unless it already is.
  static void SwitchTranslation(SupportedLanguage language);

  // The key's text; "{key}" for a key the table lacks.
  std::string GetPhrase(const std::string& key) const;
  // The key's text with {0}, {1}... filled; a missing key shows as "{key with ARGS: [ A, B ]}".
  std::string GetPhrase(const std::string& key, const std::vector<std::string>& arguments) const;
  // The custom font, loaded on first request from the engine's resources and kept; none when
  // neither resource exists.
  std::optional<ComplianceFontAsset> GetCustomFontAsset();

  const std::map<std::string, std::string>& Phrases() const { return phraseMap; }

 protected:
  std::map<std::string, std::string> phraseMap;

 private:
  static Logger& Log();
  // The current translator of the choice in use; none before the first request.
  static std::unique_ptr<Translator>& CurrentSlot();
  std::optional<std::optional<ComplianceFontAsset>> _customFontAsset;
};

}  // namespace ashvale
