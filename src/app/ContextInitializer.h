#pragma once

#include <any>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/ContextValueTypes.h"
#include "app/SettingsFile.h"
#include "core/UberDictionary.h"

namespace ashvale {

// Map value types written into the start-up contexts.
using StringMap = UberDictionary<std::string, std::string>;
using UtcDateMap = UberDictionary<std::string, std::chrono::sys_seconds>;
using StringFunctionMap = UberDictionary<std::string, std::function<std::string()>>;

// Writes every service's settings into the configuration contexts once at start-up, before the core
// app boots. Each key is put without replacing an existing value, except the two settings switches.
// Keys, tokens and secrets come from the build settings file; a missing one is reported by its
// setting path (never a value) and its key stays unset.
class ContextInitializer {
 public:
  // Context names.
  static constexpr const char* CrashReporterContext = "Crashlytics";
  static constexpr const char* ComplianceContext = "NMBRCoreComplianceService";
  static constexpr const char* CoreAttributionContext = "ctx/core-attribution";
  static constexpr const char* CommonContext = "ctx/common";
  static constexpr const char* AnalyticsContext = "AnalyticsService";
  static constexpr const char* ABServiceContext = "ctx/abservice";
  static constexpr const char* GDPRClientContext = "GDPRClientService";
  static constexpr const char* GameBackendContext = "ctx/gamebackend";
  static constexpr const char* CRMServiceContext = "ctx/crmservice";
  static constexpr const char* BrellixViReqContext = "ctx/brellixvireqservice";
  static constexpr const char* SocialNetworkContext = "SocialNetworkService";
  static constexpr const char* PictovellContext = "ctx/pictovellservice";
  static constexpr const char* SettingsContext = "avsettingsctx";
  static constexpr const char* AssetBundleContext = "ctx/assetbundleservice";

  // Values that belong to services of later layers (handler objects, report reasons, module types,
  // the conversion-event map). Each one given is called once and its result stored under its key;
  // a key without provider is written with no value.
  struct Providers {
    std::function<std::any()> skanCustomEventMap;    // "ctx/core-attribution" "skan-custom-event-map"
    std::function<std::any()> enabledModules;        // "ctx/gamebackend" "enabledModules"
    std::function<std::any()> redeemCodeImpl;        // "ctx/crmservice" "redeemcodeimpl"
    std::function<std::any()> redeemGiftImpl;        // "ctx/crmservice" "redeemgiftimpl"
    std::function<std::any()> crmPayload;            // "ctx/crmservice" "payload"
    std::function<std::any()> userReportReasons;     // "ctx/pictovellservice" "userreport_reasons"
    std::function<std::any()> groupReportReasons;    // "ctx/pictovellservice" "groupreport_reasons"
    std::function<std::any()> messageReportReasons;  // "ctx/pictovellservice" "messagereport_reasons"
    std::function<std::any()> userReportCooldown;    // "ctx/pictovellservice" "userreporttimelimits_seconds"
  };

  // Fills the contexts from loaded settings.
  static void Initialize(const SettingsFile& settings, const Providers& providers = {});
  // Loads the settings file and fills the contexts; when the file cannot be loaded the failure is
  // reported, the contexts are filled without the settings and false is returned.
  static bool Initialize(const std::filesystem::path& settingsFile, const Providers& providers = {});

  // The names of the attribution event tokens, in order (19).
  static const std::vector<std::string>& AdjustEventNames();
  // The event-key list (63 names), in order.
  static const std::vector<std::string>& EventKeyList();
  // Every name of the event-key list mapped to itself; built once, on first use.
  static const StringMap& AppsFlyerEventMap();

 private:
  static void Fill(const SettingsFile* settings, const Providers& providers);
};

}  // namespace ashvale
