#pragma once

#include <vector>

#include "app/IAppleSignInService.h"
#include "app/IPersistencyService.h"
#include "core/AbstractService.h"

namespace ashvale {

// Sign in with Apple. This platform has no Apple sign-in, so Initialize creates no sign-in manager.
class AppleSignInService final : public AbstractService, public IAppleSignInService {
 public:
  AppleSignInService() = default;

  std::vector<ServiceDependency> Dependencies() override {
    return {ServiceDependency::Of<IPersistencyService>(m_persistencyService)};
  }
  void Awake() override {}
  void Start() override {}
  void Destroy() override {}
  void Initialize() override {}

 private:
  IPersistencyService* m_persistencyService = nullptr;
};

}  // namespace ashvale
