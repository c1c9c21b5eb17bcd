#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/ContextValueTypes.h"
#include "app/DeviceInfo.h"
#include "app/EventHandlerList.h"
#include "app/IAnalyticsService.h"
#include "app/INMBRAttributionService.h"
#include "app/IPersistencyService.h"
#include "app/IUserService.h"
#include "core/AbstractService.h"
#include "services/analytics/AppleSKANNative.h"
#include "services/analytics/IAttributionProvider.h"
#include "services/analytics/NMBRAttributionRecords.h"

namespace ashvale {

// What the attribution core is built with.
struct NMBRAttributionServiceSetup {
  // The platform, which decides whether the ad-network provider exists.
  Platform platform = DeviceInfo::Platform();
  // The ad-network plug-in; none: the logging stand-ins of a platform without it.
  std::shared_ptr<IAppleSKANNative> skanNative;
  // Unix seconds now; none: the device's UTC clock.
  std::function<std::int64_t()> now;
};

// The core app's attribution service (tier 3): whether this run is the first after installation,
// when the application was first installed (the installation record, "nmbr-attribution-app-data"),
// and the game's milestones routed to the attribution providers: the ad-network provider on iOS
// where the core manages the conversion value, and the Adjust provider everywhere. Main thread only.
class NMBRAttributionService final : public AbstractService, public INMBRAttributionService {
 public:
  static constexpr const char* ContextName = "ctx/core-attribution";

  explicit NMBRAttributionService(NMBRAttributionServiceSetup setup = {});
  ~NMBRAttributionService() override;

  std::vector<ServiceDependency> Dependencies() override {
    return {ServiceDependency::Of<IPersistencyService>(_persistencyService),
            ServiceDependency::Of<IUserService>(_userService),
            ServiceDependency::Of<IAnalyticsService>(_analyticsService)};
  }
  void Awake() override;
  void Start() override;
  void Destroy() override;

  void AddOnApplicationAttributionSignalSent(const AttributionSignalHandler& handler) override {
    m_onApplicationAttributionSignalSent.Add(handler);
  }
  void RemoveOnApplicationAttributionSignalSent(const AttributionSignalHandler& handler) override {
    m_onApplicationAttributionSignalSent.Remove(handler);
  }
  bool IsFirstInstallSession() const override { return _isFirstInstallSession; }
  std::int64_t GetFirstInstallTimestamp() const override;
  void RegisterAttributionEvent(const std::string& providerId, const std::string& eventKey,
                                const std::any& defaultValue) override;
  void SendAttributionEvent(const std::string& eventKey, const AttributionParameters& parameters) override;

  const std::optional<NMBRAppAttributionData>& AppAttributionAppAttributionData() const { return _appAttributionData; }
  void SetAppAttributionAppAttributionData(std::optional<NMBRAppAttributionData> data) {
    _appAttributionData = std::move(data);
  }
  IOS14SKANManagedByProvider ManagedBy() const { return ios14SKANAttributionManagedBy; }
  // The providers in the order they run.
  std::vector<std::string> ProviderIds() const;
  IAttributionProvider* Provider(const std::string& providerId) const;

  std::int64_t Now() const;
  Platform RunningPlatform() const { return m_setup.platform; }

 private:
  void AddAttributionProviders();
  void AddProvider(std::unique_ptr<IAttributionProvider> provider);
  void StartAttributionProviders();
  bool PersistAppAttributionData();
  std::optional<NMBRAppAttributionData> ReadAppAttributionData() const;
  void OnProviderSignalSent(const NMBRAppAttributionProviderData&) {}

  NMBRAttributionServiceSetup m_setup;
  IPersistencyService* _persistencyService = nullptr;
  IUserService* _userService = nullptr;
  IAnalyticsService* _analyticsService = nullptr;
  std::vector<std::pair<std::string, std::unique_ptr<IAttributionProvider>>> _attributionProviders;
  std::optional<NMBRAppAttributionData> _appAttributionData;
  bool _isFirstInstallSession = false;
  IOS14SKANManagedByProvider ios14SKANAttributionManagedBy = IOS14SKANManagedByProvider::QV_CUSTOM;
  EventHandlerList<const std::string&> m_onApplicationAttributionSignalSent;
};

}  // namespace ashvale
