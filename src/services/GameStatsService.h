#pragma once

#include "app/IGameStatsService.h"
#include "core/AbstractService.h"

namespace ashvale {

// The game statistics service.
class GameStatsService final : public AbstractService, public IGameStatsService {
 public:
  GameStatsService() = default;

  void Awake() override {}
  void Start() override {}
  void Destroy() override {}
};

}  // namespace ashvale
