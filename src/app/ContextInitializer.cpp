/*
 * Fills the start-up contexts in two passes over the shared registry. The first is one builder
 * chain that creates the contexts and writes the fixed values, the provider results and the event
 * maps. The second copies texts, a flag and numbers from the settings into contexts that the chain
 * has created, so it must run after it. Both entry points end in Fill; a null settings pointer
 * there means that the file could not be loaded, and then the first pass still does its work while
 * the second adds nothing.
 */
#include "app/ContextInitializer.h"

#include <optional>

#include "app/ContextBuilder.h"
#include "core/ErrorReporting.h"

namespace ashvale {
namespace {

using namespace std::chrono;

// Reads one setting; a missing one is reported by its path, never by a value.
class SettingsReader {
 public:
  // The reader borrows the settings, which must outlive it. Null is allowed and makes each read
  // return none.
  explicit SettingsReader(const SettingsFile* settings) : m_settings(settings) {}

  std::optional<std::string> String(const char* pointer, const char* context, const char* key) const {
    // No report here: the load failure was already recorded by Initialize, and reporting each
    // setting again would bury it.
    if (!m_settings) return std::nullopt;
    auto value = m_settings->GetString(pointer);
    // An empty text counts as missing, so a blank entry in the file leaves the key unset instead
    // of storing an empty string under it.
    if (!value || value->empty()) {
      Report(pointer, context, key);
      return std::nullopt;
    }
    return value;
  }

  // An optional flag: none, and no report, when the settings do not carry it.
  std::optional<bool> Bool(const char* pointer) const { return m_settings ? m_settings->GetBool(pointer) : std::nullopt; }
  // An optional whole number: none, and no report, when the settings do not carry it; reported when
  // they carry something else.
  std::optional<std::int32_t> Int(const char* pointer, const char* context, const char* key) const {
    // Has separates an absent number, which is allowed, from one of the wrong kind. GetInt
    // returning none could not tell the two apart.
    if (!m_settings || !m_settings->Has(pointer)) return std::nullopt;
    const std::optional<std::int32_t> value = m_settings->GetInt(pointer);
    if (!value)
      ErrorReporting::RecordException("ContextSettingInvalid", "Setting \"" + std::string(pointer) +
                                                                   "\" is not a whole number; \"" + context +
                                                                   "\" key \"" + key + "\" stays unset");
    return value;
  }

  std::optional<std::vector<std::pair<std::string, std::string>>> Map(const char* pointer, const char* context,
                                                                      const char* key) const {
    if (!m_settings) return std::nullopt;
    auto entries = m_settings->GetStringMap(pointer);
    // Only a map that cannot be read is reported here. One that is read but lacks names is
    // reported name by name in AdjustTokenMap.
    if (!entries) Report(pointer, context, key);
    return entries;
  }

  // Static, so that AdjustTokenMap can report a single name inside a map with the same wording. It
  // takes the path and the target key but not the value, which keeps secrets out of the reports.
  static void Report(const std::string& pointer, const char* context, const char* key) {
    ErrorReporting::RecordException("ContextSettingMissing", "Setting \"" + pointer +
                                                                 "\" is missing, empty or not a text; \"" + context +
                                                                 "\" key \"" + key + "\" stays unset");
  }

 private:
  const SettingsFile* m_settings;
};

// Calling an empty std::function throws std::bad_function_call, so an absent provider gives an
// empty std::any instead. The key is then still put, with nothing in it.
std::any Provide(const std::function<std::any()>& provider) {
  return provider ? provider() : std::any();
}

// Walks the fixed name list and not the settings, so the names are added in the order of
// AdjustEventNames and unknown entries are dropped. If the settings hold just "event_day_7" and
// "event_other", the result has one entry, "event_day_7", and the other 18 names are each
// reported.
StringMap AdjustTokenMap(const SettingsReader& reader) {
  StringMap tokens("AdjustCustomEventTokenMap", "ContextInitializer");
  const auto entries = reader.Map("/attribution/adjustCustomEventTokens", ContextInitializer::AnalyticsContext,
                                  "AdjustCustomEventTokenMap");
  // Map has already reported a missing section once, so the empty map is returned without 19
  // further reports.
  if (!entries) return tokens;
  for (const auto& name : ContextInitializer::AdjustEventNames()) {
    bool found = false;
    for (const auto& [event, token] : *entries) {
      if (event == name) {
        tokens.Add(event, token);
        found = true;
        // The first match wins; stopping here keeps a repeated event from being added twice.
        break;
      }
    }
    if (!found)
      SettingsReader::Report("/attribution/adjustCustomEventTokens/" + name, ContextInitializer::AnalyticsContext,
                             "AdjustCustomEventTokenMap");
  }
  return tokens;
}

}  // namespace

// Names that are looked up in the settings, so a name added here also needs a token there or it is
// reported at start-up. Each of them also appears in EventKeyList.
const std::vector<std::string>& ContextInitializer::AdjustEventNames() {
  static const std::vector<std::string> kNames = {
      "event_day_7",
      "event_day_30",
      "event_first_purchase",
      "event_level_1_complete",
      "event_level_5_complete",
      "event_level_10_complete",
      "event_level_15_complete",
      "event_level_20_complete",
      "event_level_30_complete",
      "event_level_100_complete",
      "event_home_unlocked",
      "event_chest_open5plus",
      "event_chest_open7plus",
      "event_100_dragon_power",
      "event_70_dragon_power",
      "event_30_dragon_power",
      "event_15_dragon_power",
      "event_season_pass_purchased",
      "event_season_pass_completed",
  };
  return kNames;
}

const std::vector<std::string>& ContextInitializer::EventKeyList() {
  // Built by a lambda inside a static, so the numbered names are generated once and later calls
  // share the same vector.
  static const std::vector<std::string> kList = [] {
    std::vector<std::string> list = {
        "event_day_7",
        "event_day_30",
        "event_first_purchase",
        "event_level_1_complete",
        "event_level_5_complete",
        "event_level_10_complete",
        "event_level_15_complete",
        "event_level_20_complete",
        "event_level_30_complete",
        "event_level_100_complete",
        "event_home_unlocked",
        "event_chest_open5plus",
        "event_chest_open7plus",
        "event_3000_dragon_power",
        "event_1000_dragon_power",
        "event_750_dragon_power",
        "event_600_dragon_power",
        "event_550_dragon_power",
        "event_450_dragon_power",
        "event_300_dragon_power",
        "event_250_dragon_power",
        "event_210_dragon_power",
        "event_200_dragon_power",
        "event_175_dragon_power",
        "event_150_dragon_power",
        "event_100_dragon_power",
        "event_70_dragon_power",
        "event_30_dragon_power",
        "event_15_dragon_power",
        "event_season_pass_purchased",
        "event_season_pass_completed",
        "event_live_event_attendance",
        "event_grinding_event_attendance",
        "event_den_event_attendance",
        "event_boutique_event_attendance",
        "event_amp_and_chill_event_attendance",
        "event_played_dragon_homes",
    };
    // Both ranges include their last number: 37 names above, 16 grinding beacons and 10 season
    // beacons make 63.
    for (int i = 1; i <= 16; ++i) list.push_back("grinding_beacon_" + std::to_string(i) + "_completed");
    for (int i = 1; i <= 10; ++i) list.push_back("season_beacon_" + std::to_string(i) + "_completed");
    return list;
  }();
  return kList;
}

const StringMap& ContextInitializer::AppsFlyerEventMap() {
  static const StringMap kMap = [] {
    StringMap map("AppsFlyerCustomEventTokenMap", "ContextInitializer");
    // The names in the list are all different, so no key is added twice. A name added to
    // EventKeyList reaches this map without further work.
    for (const auto& name : EventKeyList()) map.Add(name, name);
    return map;
  }();
  return kMap;
}

void ContextInitializer::Initialize(const SettingsFile& settings, const Providers& providers) {
  Fill(&settings, providers);
}

bool ContextInitializer::Initialize(const std::filesystem::path& settingsFile, const Providers& providers) {
  const SettingsResult settings = SettingsFile::Load(settingsFile);
  if (!settings) {
    ErrorReporting::RecordException("SettingsLoadFailed", settings.Error().message);
    // A failed load does not stop start-up: the contexts, fixed values and provider results are
    // still written, and only the values from the file stay unset.
    Fill(nullptr, providers);
    return false;
  }
  Fill(&settings.Value(), providers);
  return true;
}

void ContextInitializer::Fill(const SettingsFile* settings, const Providers& providers) {
  const SettingsReader reader(settings);

  UtcDateMap revokeEventPersistence("RevokeEventPersistence", "ContextInitializer");
  // sys_days converts to the map's sys_seconds without loss, giving 2021-04-01 00:00:00 UTC.
  revokeEventPersistence.Add("Attribution", sys_days(year(2021) / April / 1));

  // The type put here is the type a reader must ask for: texts are wrapped in std::string because
  // a bare literal would be held as const char*, and GetDataAs<std::string> would then return
  // nullptr. In the same way 10.0f is a float and 86400 an int. Contexts begun without any puts
  // are not idle: the settings pass below writes into them, and Context::PutData refuses a context
  // that does not exist. Each argument is evaluated after the calls before it in the chain, so
  // providers run in the order written.
  ContextBuilder::Create()
      .BeginContext(CrashReporterContext)
      .EndContext()
      .BeginContext(ComplianceContext)
      .PutData("disable-compliance-gdpr", false)
      .PutData("disable-compliance-ccpa", false)
      .PutData("disable-compliance-appleatt", false)
      .EndContext()
      .BeginContext(CoreAttributionContext)
      .PutData("core-attribution/ios14skanmanagedby", IOS14SKANManagedByProvider::ADJUST)
      .PutData("skan-attr-window-time-limit", 86400)
      .PutData("skan-custom-event-map", Provide(providers.skanCustomEventMap))
      .EndContext()
      .BeginContext(CommonContext)
      .EndContext()
      .BeginContext(AnalyticsContext)
      .PutData("RevokeEventPersistence", revokeEventPersistence)
      .PutData("AttributionImplementationId", std::string("AppsFlyer"))
      .PutData("ApplicationId", std::string("ashvalecna"))
      .PutData("BufferType", BufferType::AsyncThreadOptimized_WithTULMA4275Fix)
      .PutData("AppsFlyerAppId", std::any())
      .PutData("AdjustAttributionEventToken", std::string("..."))
      .PutData("AdjustCustomEventTokenMap", AdjustTokenMap(reader))
      .PutData("AppsFlyerCustomEventTokenMap", AppsFlyerEventMap())
      .PutData("PayloadExtras", StringFunctionMap("PayloadExtras", "ContextInitializer"))
      .EndContext()
      .BeginContext(ABServiceContext)
      .PutData("testimplementationpolicy", TestImplPolicy::Weak)
      .PutData("abservicetimeoutvalue", 10.0f)
      .EndContext()
      .BeginContext(GDPRClientContext)
      .PutData("GDPRSkipConsentApproval", false)
      .PutData("CCPASkipConsentApproval", false)
      .PutData("RollbackTimeScaleValue", 1.0f)
      .EndContext()
      .BeginContext(GameBackendContext)
      .PutData("gameBackendAdapter", std::string("Gamesparks"))
      .PutData("enabledModules", Provide(providers.enabledModules))
      .EndContext()
      .BeginContext(CRMServiceContext)
      .PutData("redeemcodeimpl", Provide(providers.redeemCodeImpl))
      .PutData("redeemgiftimpl", Provide(providers.redeemGiftImpl))
      .PutData("payload", Provide(providers.crmPayload))
      .EndContext()
      .BeginContext(BrellixViReqContext)
      .EndContext()
      .BeginContext(SocialNetworkContext)
      .PutData("SetupXcodeProject", true)
      .EndContext()
      .BeginContext(PictovellContext)
      .PutData("userreport_reasons", Provide(providers.userReportReasons))
      .PutData("groupreport_reasons", Provide(providers.groupReportReasons))
      .PutData("messagereport_reasons", Provide(providers.messageReportReasons))
      .PutData("userreporttimelimits_seconds", Provide(providers.userReportCooldown))
      .EndContext()
      .BeginContext(SettingsContext)
      .PutData("sttg/iapitemfilterenabled", false, IfExists::Update)
      .PutData("sttg/rewardedenabled", true, IfExists::Update)
      .EndContext()
      .BeginContext(AssetBundleContext);

  // The keys, tokens, secrets and endpoints of the build settings.
  struct Setting {
    // Must be a context begun in the chain above, otherwise the put is refused and its result is
    // discarded.
    const char* context;
    const char* key;
    // Path of the value inside the settings file, also used to name the setting when it is
    // missing.
    const char* pointer;
  };
  // A new text setting needs only a row here, as long as its context is created above.
  static constexpr Setting kSettings[] = {
      {CrashReporterContext, "ApiKey", "/crashReporter/apiKey"},
      {CommonContext, "shared_s", "/common/sharedSecret"},
      {AnalyticsContext, "AdjustAppToken", "/attribution/adjustAppToken"},
      {AnalyticsContext, "AppsFlyerDevKey", "/attribution/appsFlyerDevKey"},
      {AnalyticsContext, "AdjustRevenueEventToken", "/attribution/adjustRevenueEventToken"},
      {GDPRClientContext, "HashSecretCode", "/compliance/hashSecretCode"},
      {GDPRClientContext, "TermsOfServiceUrl", "/compliance/termsOfServiceUrl"},
      {GDPRClientContext, "PrivacyPolicyUrl", "/compliance/privacyPolicyUrl"},
      {GDPRClientContext, "LegalAdsUrl", "/compliance/legalAdsUrl"},
      {CRMServiceContext, "brellixappid", "/crm/brellixAppId"},
      {BrellixViReqContext, "shared_secret", "/brellixViReq/sharedSecret"},
      {BrellixViReqContext, "seed", "/brellixViReq/seed"},
      {AssetBundleContext, "endpointurl", "/assetBundles/endpointUrl"},
  };
  Context& context = Context::GetInstance();
  for (const auto& setting : kSettings) {
    // A missing setting is reported by the reader and skipped, and the loop goes on to the rest.
    // Keep lets a value already in the context win over the one from the file.
    if (auto value = reader.String(setting.pointer, setting.context, setting.key))
      (void)context.PutData(setting.context, setting.key, std::move(*value), IfExists::Keep);
  }
  // The build's den switch, unlock threshold and creation cost; remote settings put later override
  // them.
  if (const std::optional<bool> dens = reader.Bool("/dens/featureEnabled"))
    (void)context.PutData(SettingsContext, "den_feature_enabled", *dens, IfExists::Keep);
  // Tests whether a number is present, not whether it is non-zero, so a threshold of 0 is stored
  // too. It is stored as a plain int and must be read back as one.
  if (const auto threshold =
          reader.Int("/dens/unlockDragonPowerThreshold", SettingsContext, "den_unlock_dragon_power_threshold"))
    (void)context.PutData(SettingsContext, "den_unlock_dragon_power_threshold", int{*threshold}, IfExists::Keep);
  // Same rule as the threshold: a cost of 0 is a real value and is stored, while an absent one
  // leaves the key unset.
  if (const auto cost = reader.Int("/dens/creationCoinCost", SettingsContext, "den_creation_coin_cost"))
    (void)context.PutData(SettingsContext, "den_creation_coin_cost", int{*cost}, IfExists::Keep);
}

}  // namespace ashvale
