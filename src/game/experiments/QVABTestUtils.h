#pragma once

#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/IPersistencyService.h"

namespace ashvale {

// Turns the variant of the in-house A/B test into game settings: writes its known feature keys into
// the preference store and the settings context "avsettingsctx", restores them at every start,
// and deletes them when the player leaves the test. Main thread only.
class QVABTestUtils {
 public:
  enum class FeatureType { Boolean, Integer, Float, RawText, LootTableOverride, LockLevel, EggBank, Chalice, Ignored };
  struct Feature {
    const char* key;
    FeatureType type;
    const char* legacyKey;  // nullptr: none
    double startup;         // the restored default of a boolean, integer or float key
  };

  // The feature keys a variant may carry, in order (45 entries; "iap_tags" stands twice).
  static const std::vector<std::string>& REGISTERED_AB_TEST_FEATURES();
  static const Feature* FindFeature(std::string_view key);
  // Whether the key is an experiment of the typed experiment configuration (the experiment ids of
  // its lookup and "china_event_overrides"; "china_funnel" is a feature key as well). A variant
  // hands its experiments to the experiment state; here they are passed over without a report.
  static bool IsExperimentOfTheConfiguration(std::string_view key);

  // The registered test's variant (none: nothing is written). A key that is neither a feature key
  // nor an experiment of the configuration is logged as an error ("Unregistered feature ...") and
  // skipped.
  static void PersistAndLoadToContextABTestConfigOnRegisterSuccess(IPersistencyService& prefs,
                                                                   const nlohmann::json* variant,
                                                                   const std::string& testSlug);
  static void ReadPersistedABTestConfigToContext(IPersistencyService& prefs);
  static void DeleteAllABTestData(IPersistencyService& prefs);
  static void DeleteData(IPersistencyService& prefs, const std::string& key);
  static std::string GetLegacySettingsKeyForABTestKey(const std::string& key);
  // The key itself when the store has it, else its legacy key.
  static std::string ValidateKey(const IPersistencyService& prefs, const std::string& key);

  // The JSON value's text form: text without quotes, numbers in decimal, "True"/"False", objects and
  // arrays as JSON.
  static std::string ValueText(const nlohmann::json& value);
};

}  // namespace ashvale
