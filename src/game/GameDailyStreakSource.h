#pragma once

#include <memory>

#include "game/experiments/KvStoreManager.h"
#include "save/records/SaveData_DailyStreak.h"

namespace ashvale {

// The daily streak's experiment record from the key-value store's DailyRewards entry: the entry when
// the store holds it, else one fetch. The first completed attempt is kept for the process; a later
// request after a success reports the kept record first and then reads the store again, one after a
// failure fails at once.
class GameDailyStreakSource {
 public:
  // Installs the source into the daily streak's record (DailyStreakExperimentData::SetSource).
  static void Install();
  // The record of the key-value data: "active" (bool), "unlock_dp" (an integer, or its text),
  // "intro_reward_set_config" and "gem_cost_config" (texts); an absent key leaves false, 0, none.
  static std::shared_ptr<DailyStreakExperimentData> FromKeyValueData(const KvStoreManager::Json& data);
  // Forgets the kept attempt (tests).
  static void Reset();
};

}  // namespace ashvale
