/*
 * Holds the build-setting values behind the AVConsts getters in one process-wide struct.
 * LoadConfiguration fills it from the settings, and the getters hand out references into it, so a
 * getter called before the load gives empty text. Required values go through ReadSetting, which
 * reports a gap; optional ones are read directly and stay silent.
 */
#include "app/AVConsts.h"

#include <optional>

#include "app/SettingsFile.h"
#include "core/ErrorReporting.h"

namespace ashvale {
namespace {

struct ConfigurationValues {
  std::string brellixAppId;
  std::string brellixSecret;
  std::string brellixSeed;
  std::string googlePlayLink;
  std::string tipsPageLink;
  std::string termsOfServiceLink;
  std::string privacyPolicyLink;
};

// Built on the first call, so it does not depend on the initialisation order of other static
// objects. Later loads assign to the same strings: a reference kept from a getter stays valid but
// then shows the new text. There is no locking here.
ConfigurationValues& Values() {
  static ConfigurationValues values;
  return values;
}

// An absent value and an empty one end alike: one report naming the path, then empty text, so
// loading continues with the next setting.
std::string ReadSetting(const SettingsFile& settings, const char* pointer) {
  std::optional<std::string> value = settings.GetString(pointer);
  if (!value || value->empty()) {
    ErrorReporting::RecordException("AppSettingMissing",
                                    "Setting \"" + std::string(pointer) + "\" is missing, empty or not a text");
    return {};
  }
  return *value;
}

}  // namespace

void AVConsts::LoadConfiguration(const SettingsFile& settings) {
  ConfigurationValues& values = Values();
  values.brellixAppId = ReadSetting(settings, kBrellixAppIdSetting);
  values.brellixSecret = ReadSetting(settings, kBrellixSecretSetting);
  values.brellixSeed = ReadSetting(settings, kBrellixSeedSetting);
  values.googlePlayLink = ReadSetting(settings, kGooglePlayLinkSetting);
  // Optional: without it the settings' tips button opens nothing.
  values.tipsPageLink = settings.GetString(kTipsPageLinkSetting).value_or(std::string());
  // Optional: without them the terms dialog's two document links open nothing.
  values.termsOfServiceLink = settings.GetString(kTermsOfServiceLinkSetting).value_or(std::string());
  values.privacyPolicyLink = settings.GetString(kPrivacyPolicyLinkSetting).value_or(std::string());
}

const std::string& AVConsts::BRELLIX_APPID() {
  return Values().brellixAppId;
}
const std::string& AVConsts::BRELLIX_SECRET() {
  return Values().brellixSecret;
}
const std::string& AVConsts::BRELLIX_SEED() {
  return Values().brellixSeed;
}
const std::string& AVConsts::GOOGLE_PLAY_LINK() {
  return Values().googlePlayLink;
}
const std::string& AVConsts::TIPS_PAGE_LINK() {
  return Values().tipsPageLink;
}
const std::string& AVConsts::TERMS_OF_SERVICE_LINK() {
  return Values().termsOfServiceLink;
}
const std::string& AVConsts::PRIVACY_POLICY_LINK() {
  return Values().privacyPolicyLink;
}

}  // namespace ashvale
