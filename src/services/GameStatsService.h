#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/IGameStatsService.h"
#include "core/AbstractService.h"

namespace ashvale {

// The game statistics service: values by key, in memory for the process, and their listeners.
class GameStatsService final : public AbstractService, public IGameStatsService {
 public:
  GameStatsService() = default;

  void Awake() override {}
  void Start() override {}
  void Destroy() override {}

  void TrackStat(const std::string& key, GameStatListener listener) override;
  void Update(const std::string& key, std::int32_t value) override;
  void Increment(const std::string& key, std::int32_t increment) override;

  // The stored value; none before the key's first update.
  std::optional<std::int32_t> Value(const std::string& key) const;

 private:
  void Notify(const std::string& key);

  std::map<std::string, std::int32_t> statMap;
  std::map<std::string, std::vector<GameStatListener>> callbackMap;
};

}  // namespace ashvale
