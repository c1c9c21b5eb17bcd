#pragma once

#include <vector>

#include "app/IChinaEventService.h"
#include "app/IUserService.h"
#include "core/AbstractService.h"

namespace ashvale {

// The live-event service of the China edition.
class ChinaEventService final : public AbstractService, public IChinaEventService {
 public:
  ChinaEventService() = default;

  std::vector<ServiceDependency> Dependencies() override {
    return {ServiceDependency::Of<IUserService>(m_userService)};
  }
  void Awake() override {}
  void Start() override {}
  void Destroy() override {}

 private:
  IUserService* m_userService = nullptr;
};

}  // namespace ashvale
