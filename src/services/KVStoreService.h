#pragma once

#include <vector>

#include "app/IKVStoreService.h"
#include "app/IUserService.h"
#include "core/AbstractService.h"

namespace ashvale {

// The key-value experiment store client.
class KVStoreService final : public AbstractService, public IKVStoreService {
 public:
  KVStoreService() = default;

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
