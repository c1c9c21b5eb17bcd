#pragma once

#include <vector>

#include "app/IAnalyticsService.h"
#include "app/IPersistencyService.h"
#include "app/IPictovellService.h"
#include "app/IUserService.h"
#include "core/AbstractService.h"

namespace ashvale {

// The report (moderation) service.
class PictovellService final : public AbstractService, public IPictovellService {
 public:
  PictovellService() = default;

  std::vector<ServiceDependency> Dependencies() override {
    return {ServiceDependency::Of<IPersistencyService>(m_persistencyService),
            ServiceDependency::Of<IUserService>(m_userService),
            ServiceDependency::Of<IAnalyticsService>(m_analyticsService)};
  }
  void Awake() override {}
  void Start() override {}
  void Destroy() override {}

 private:
  IPersistencyService* m_persistencyService = nullptr;
  IUserService* m_userService = nullptr;
  IAnalyticsService* m_analyticsService = nullptr;
};

}  // namespace ashvale
