#pragma once

#include "app/INkStorageService.h"
#include "core/AbstractService.h"

namespace ashvale {

// The remote storage service of the game server.
class NkStorageService final : public AbstractService, public INkStorageService {
 public:
  NkStorageService() = default;

  void Awake() override {}
  void Start() override {}
  void Destroy() override {}
};

}  // namespace ashvale
