#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/IAnalyticsService.h"
#include "app/INMBRCoreComplianceService.h"
#include "app/IPersistencyService.h"
#include "app/IUserService.h"
#include "core/AbstractService.h"
#include "services/IAnalyticsAdapter.h"

namespace ashvale {

// The analytics service of the second core tier: hands every event to its adapters in list order.
// Created with no list, it has no adapter.
class AnalyticsService final : public AbstractService, public IAnalyticsService {
 public:
  explicit AnalyticsService(std::vector<std::shared_ptr<IAnalyticsAdapter>> implementations = {})
      : m_implementations(std::move(implementations)) {}

  std::vector<ServiceDependency> Dependencies() override {
    return {ServiceDependency::Of<IPersistencyService>(m_persistencyService),
            ServiceDependency::Of<IUserService>(m_userService),
            ServiceDependency::Of<INMBRCoreComplianceService>(m_coreComplianceService)};
  }
  // Wake: reports every storage-adapter inconsistency of the preference store as the event
  // "data_adapter_inconsistency".
  void Awake() override {
    if (m_persistencyService)
      m_persistencyService->AddOnAdapterFailed(
          AdapterFailedHandler::Bind<&AnalyticsService::OnAdapterFailureEvent>(this));
  }
  void Start() override {}
  void Destroy() override {
    if (m_persistencyService)
      m_persistencyService->RemoveOnAdapterFailed(
          AdapterFailedHandler::Bind<&AnalyticsService::OnAdapterFailureEvent>(this));
  }

  // The context values are set onto a copy of the event (a key the event has keeps its place and
  // takes the context's value; a context without a value adds nothing).
  void TrackEvent(const std::string& eventName, const AnalyticsEventData& data) override {
    AnalyticsEventData tagged = data;
    for (const auto& [key, value] : m_contextValues) {
      std::optional<std::string> text = value ? value() : std::nullopt;
      if (text) tagged.Set(key, std::move(*text));
    }
    for (const auto& adapter : m_implementations)
      if (adapter) adapter->TrackEvent(eventName, tagged);
  }
  void AddConfigFromContext(const std::string& key, ContextValue value) override {
    m_contextValues[key] = std::move(value);
  }
  void RemoveConfigFromContext(const std::string& key) override { m_contextValues.erase(key); }
  void DestroyAnalyticsData() override {
    for (const auto& adapter : m_implementations)
      if (adapter) adapter->DestroyAnalyticsData();
  }

 private:
  void OnAdapterFailureEvent(IPersistencyService*, const AdapterFailedEventArgs& args) {
    AnalyticsEventData data;
    for (const auto& [key, value] : args.Payload) data.Set(key, PreferenceValueText(value));
    TrackEvent("data_adapter_inconsistency", data);
  }

  std::vector<std::shared_ptr<IAnalyticsAdapter>> m_implementations;
  std::map<std::string, ContextValue> m_contextValues;
  IPersistencyService* m_persistencyService = nullptr;
  IUserService* m_userService = nullptr;
  INMBRCoreComplianceService* m_coreComplianceService = nullptr;
};

}  // namespace ashvale
