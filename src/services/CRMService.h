#pragma once

#include <vector>

#include "app/ICRMService.h"
#include "app/IUserService.h"
#include "core/AbstractService.h"

namespace ashvale {

// The CRM service of the parent company.
class CRMService final : public AbstractService, public ICRMService {
 public:
  CRMService() = default;

  std::vector<ServiceDependency> Dependencies() override {
    return {ServiceDependency::Of<IUserService>(m_userService)};
  }
  void Awake() override {}
  void Start() override {}
  void Destroy() override {}

  void SetUserAttributesEnabled(bool enabled) override { m_userAttributesEnabled = enabled; }
  bool IsUserAttributesEnabled() const { return m_userAttributesEnabled; }

 private:
  IUserService* m_userService = nullptr;
  bool m_userAttributesEnabled = false;
};

}  // namespace ashvale
