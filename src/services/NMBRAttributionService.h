#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/IAnalyticsService.h"
#include "app/INMBRAttributionService.h"
#include "app/IPersistencyService.h"
#include "app/IUserService.h"
#include "core/AbstractService.h"

namespace ashvale {

// The install-attribution core. Without an attribution record it answers no first-install session
// and no install time. Its one provider accepts attribution events and does nothing with them; the
// keys handed over are kept (the latest 64) so that they can be read back.
class NMBRAttributionService final : public AbstractService, public INMBRAttributionService {
 public:
  NMBRAttributionService() = default;

  std::vector<ServiceDependency> Dependencies() override {
    return {ServiceDependency::Of<IPersistencyService>(m_persistencyService),
            ServiceDependency::Of<IUserService>(m_userService),
            ServiceDependency::Of<IAnalyticsService>(m_analyticsService)};
  }
  void Awake() override {}
  void Start() override {}
  void Destroy() override {}

  bool IsFirstInstallSession() const override { return false; }
  std::int64_t GetFirstInstallTimestamp() const override { return -1; }
  void SendAttributionEvent(const std::string& eventKey, const AttributionParameters&) override {
    m_sentEvents.push_back(eventKey);
    if (m_sentEvents.size() > 64) m_sentEvents.erase(m_sentEvents.begin());
  }
  const std::vector<std::string>& SentAttributionEvents() const { return m_sentEvents; }

 private:
  IPersistencyService* m_persistencyService = nullptr;
  IUserService* m_userService = nullptr;
  IAnalyticsService* m_analyticsService = nullptr;
  std::vector<std::string> m_sentEvents;
};

}  // namespace ashvale
