#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "app/CoreServiceFactory.h"
#include "app/EventHandlerList.h"
#include "app/IABTestService.h"
#include "app/IAnalyticsService.h"
#include "app/IComplianceService.h"
#include "app/INMBRAttributionService.h"
#include "app/INMBRCoreComplianceService.h"
#include "app/QVAppConfig.h"
#include "core/EventDispatcher.h"

namespace ashvale {

class Logger;

// The framework's core app. Init starts the error repository, checks the configuration, writes the
// core contexts and boots the core services in four tiers through the service locator. Each wait
// is a set of flags and whichever signal comes last continues the boot, on its own stack: tier 2
// once tier 1 is registered and the core compliance service reports that it is initialised; tier 4
// once the compliance service has finished its boot checks, tiers 2 and 3 are loaded and the
// tracking-consent question is settled. Then OnInitCompleted is raised. Main thread only.
class QVApp {
 public:
  using InitCompletedHandler = platform::Delegate<void()>;

  QVApp() = delete;

  // Boots the core app. Ignored (with a debug line) once it has completed; called again before
  // completion it starts the boot again. A none configuration, an empty app id or no factory
  // raises 60400005 before any service is created.
  static void Init(std::shared_ptr<const QVAppConfig> config, std::shared_ptr<CoreServiceFactory> factory);

  // Raised once, with no sender and empty arguments, when tier 4 is up.
  static void AddOnInitCompleted(const InitCompletedHandler& handler) { s_onInitCompleted.Add(handler); }
  static void RemoveOnInitCompleted(const InitCompletedHandler& handler) { s_onInitCompleted.Remove(handler); }

  static bool Initialized() { return s_initialized; }
  // The app id of the core context; raises 60400002 before the core contexts exist.
  static std::string AppId();
  // The run mode of the core context (Debug when absent); raises 60400002 before the contexts exist.
  static ashvale::Mode RunMode();
  // The attribution service's first-install-session flag; false without an attribution service.
  static bool IsFirstInstallSession();
  // The attribution service's first-install time stamp; -1 without an attribution service.
  static std::int64_t GetFirstInstallTimestamp();

  // The configuration given to the last Init; none before.
  static const QVAppConfig* AppConfig() { return s_appConfig.get(); }

  // Forgets the boot (flags, configuration, services and handlers) so that a test can boot again.
  static void Reset();

 private:
  static Logger& Log();
  static void ResetBootFlags();
  static void ForceThreadCulture(const std::string& culture);
  static void LoadTier1();
  static void CheckAndContinueLoadingTier2Services();
  static void LoadTier2();
  static void LoadTier3();
  static void CheckCompletion();
  static void LoadTier4();

  static void OnCoreComplianceServiceInitialized();
  static void OnTrackingConsentChanged(INMBRCoreComplianceService* sender, AppTrackingAuthorizationStatus status);
  static void OnComplianceBootChecksCompleted(IComplianceService* sender, const ComplianceEventArgs& args);
  static void OnAnalyticsEventTrack(const std::string& eventType, const EventDispatcher::Payload& payload);

  static inline bool s_ctxInitialized = false;
  static inline std::shared_ptr<const QVAppConfig> s_appConfig;
  static inline std::shared_ptr<CoreServiceFactory> s_factory;
  static inline bool s_flagComplianceServiceCompletedEventReceived = false;
  static inline bool s_flagQVAppCoreInitCompletedEventReceived = false;
  static inline bool s_flagAppleATTComplianceCompletedEventReceived = false;
  static inline bool s_flagTier1ServiceLoadCompleted = false;
  static inline bool s_flagTier2ServiceLoadCompleted = false;
  static inline bool s_flagTier3ServiceLoadCompleted = false;
  static inline bool s_flagTier4ServiceLoadCompleted = false;
  static inline bool s_coreComplianceServiceLoadCompleted = false;
  // Guards: a tier is loaded at most once per boot, even when a signal repeats.
  static inline bool s_tier2Started = false;
  static inline bool s_tier4Started = false;
  static inline std::shared_ptr<INMBRCoreComplianceService> s_nmbrCoreComplianceService;
  static inline std::shared_ptr<INMBRAttributionService> s_nmbrCoreAttributionService;
  static inline std::shared_ptr<IAnalyticsService> s_analyticsService;
  static inline EventHandlerList<> s_onInitCompleted;
  static inline bool s_initialized = false;
};

}  // namespace ashvale
