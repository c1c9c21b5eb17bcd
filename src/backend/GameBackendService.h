#pragma once

#include "app/IGameBackendService.h"
#include "core/AbstractService.h"

namespace ashvale {

// The older game-backend service; registered only by QVServices::InitBackendService. Its modules are
// listed in the context "ctx/gamebackend" under "enabledModules".
class GameBackendService final : public AbstractService, public IGameBackendService {
 public:
  GameBackendService() = default;

  void Awake() override {}
  void Start() override {}
  void Destroy() override {}
};

}  // namespace ashvale
