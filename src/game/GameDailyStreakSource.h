#pragma once

#include <memory>

#include "game/experiments/KvStoreManager.h"
#include "save/records/SaveData_DailyStreak.h"

namespace ashvale {

// The daily streak's experiment record from the key-value store's DailyRewards entry: the entry when
// the store holds it, else one fetch. The first completed attempt is kept by the source in use (the
// game context's, else the process one, which the game's root adopts); a later request after a
// success reports the kept record first and then reads the store again, one after a failure fails
// at once. A new source has tried nothing.
class GameDailyStreakSource {
 public:
  // Installs the source into the daily streak's record (DailyStreakExperimentData::SetSource).
  static void Install();
  // The record of the key-value data: "active" (bool), "unlock_dp" (an integer, or its text),
  // "intro_reward_set_config" and "gem_cost_config" (texts); an absent key leaves false, 0, none.
  static std::shared_ptr<DailyStreakExperimentData> FromKeyValueData(const KvStoreManager::Json& data);

  // The first completed attempt: whether it was made, and the record it read (none: it failed).
  bool didTryServer = false;
  std::shared_ptr<DailyStreakExperimentData> remoteInstance;
};

}  // namespace ashvale
