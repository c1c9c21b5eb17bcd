#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace ashvale {

// What the definition and recipe loaders read of the application settings and the localisation.
// The game fills it in the match data context (MatchDataContext::settings; the board library does not
// depend on the settings code); every entry left empty reads as the setting's default.
struct MatchDataSettings {
  // The override rows of the object sheet ("object_data_override") and of the combo sheet
  // ("combo_data_override"); empty when absent.
  std::function<std::string()> matchObjectDefinitionOverride;
  std::function<std::string()> comboDataOverride;
  // "locked_chest_appearance", default 1.
  std::function<float()> lockedChestAppearanceMultiplier;
  // "nest_drop_variant", default 0.
  std::function<std::int32_t()> nestDropTestVariant;
  // Whether the localisation has a term; without it no term is known.
  std::function<bool(std::string_view term)> hasLocalizationTerm;
  // The English text of a term; without it the empty text.
  std::function<std::string(std::string_view term)> englishText;
  // The text of a term in the current language; without it the term itself.
  std::function<std::string(std::string_view term)> localizedText;
  // "MANUAL_WAKE_SLEEP_ENABLED", default off.
  std::function<bool()> manualWakeSleepEnabled;

  std::string MATCH_OBJECT_DEFINITION_OVERRIDE() const {
    return matchObjectDefinitionOverride ? matchObjectDefinitionOverride() : std::string();
  }
  std::string COMBO_DATA_OVERRIDE() const { return comboDataOverride ? comboDataOverride() : std::string(); }
  float LOCKED_CHEST_APPEARANCE_MULTIPLIER() const {
    return lockedChestAppearanceMultiplier ? lockedChestAppearanceMultiplier() : 1.0f;
  }
  std::int32_t NEST_DROP_TEST_VARIANT() const { return nestDropTestVariant ? nestDropTestVariant() : 0; }
  bool HasTerm(std::string_view term) const { return hasLocalizationTerm && hasLocalizationTerm(term); }
  std::string GetEnglish(std::string_view term) const { return englishText ? englishText(term) : std::string(); }
  // The localised text of a term; the empty text for an empty term.
  std::string Localize(std::string_view term) const {
    if (term.empty()) return {};
    return localizedText ? localizedText(term) : std::string(term);
  }
  bool MANUAL_WAKE_SLEEP_ENABLED() const { return manualWakeSleepEnabled && manualWakeSleepEnabled(); }
};

}  // namespace ashvale
