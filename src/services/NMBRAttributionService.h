#pragma once

#include <cstdint>
#include <vector>

#include "app/IAnalyticsService.h"
#include "app/INMBRAttributionService.h"
#include "app/IPersistencyService.h"
#include "app/IUserService.h"
#include "core/AbstractService.h"

namespace ashvale {

// The install-attribution core. Without an attribution record it answers no first-install session
// and no install time.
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

 private:
  IPersistencyService* m_persistencyService = nullptr;
  IUserService* m_userService = nullptr;
  IAnalyticsService* m_analyticsService = nullptr;
};

}  // namespace ashvale
