#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "game/GameActionTypeID.h"
#include "save/records/SaveData_HarvestStats.h"

namespace ashvale {

class DrawnObject;

// What the player did in the current scene: merges, moves, dragon orders, combos, heals, harvests
// and activations, and the harvest orders by who gave them. One instance lives for the process
// (LevelUtils::Stats); the game root resets it at every scene change, so the counts describe the
// level being played. Counters written by nothing stay 0 and are reported as such. Main thread only.
class LevelStats {
 public:
  // Kind of harvested object -> how many harvests were ordered, in first-seen order.
  using HarvestOrders = std::vector<std::pair<std::string, std::int32_t>>;

  // Registers the game-action listener (once) and resets; the listener goes with the instance.
  LevelStats();
  ~LevelStats();
  LevelStats(const LevelStats&) = delete;
  LevelStats& operator=(const LevelStats&) = delete;

  std::int32_t mergeCount = 0;
  std::int32_t movesCount = 0;
  std::int32_t orderCount = 0;
  std::int32_t comboCount = 0;
  std::int32_t coinsEarned = 0;
  std::int32_t gemsEarned = 0;
  std::int32_t stonesEarned = 0;
  std::int32_t dustEarned = 0;
  std::int32_t lifeEarned = 0;
  std::int32_t noOfTilesHealedByMerge = 0;
  std::int32_t noOfTilesHealedByHearts = 0;
  std::int32_t noOfTilesHealedByBoosts = 0;
  std::int32_t noOfTilesHealedByAutomaticallyAtEnd = 0;
  bool allTilesHealed = false;
  std::int32_t totalDeadLandLeft = 0;
  std::int32_t totalSuperDeadLandLeft = 0;
  std::int32_t totalHealAmountNeededForDeadTilesAtEnd = 0;
  std::int32_t totalHarvest = 0;
  std::int32_t totalLifeflowerHarvest = 0;
  std::int32_t eggDragonMerge = 0;
  std::int32_t totalLifeflowerMerge = 0;
  std::int32_t totalActivations = 0;
  std::int32_t noOfTilesHealed = 0;

  const HarvestOrders& harvestOrderUser() const { return m_harvestOrderUser; }
  const HarvestOrders& harvestOrderAuto() const { return m_harvestOrderAuto; }
  void SetHarvestOrderUser(HarvestOrders orders) { m_harvestOrderUser = std::move(orders); }
  void SetHarvestOrderAuto(HarvestOrders orders) { m_harvestOrderAuto = std::move(orders); }

  // Every counter to 0, both maps emptied.
  void Reset();
  // Makes sure the game-action listener is registered (the hub's listeners may have been dropped).
  void Subscribe();
  bool Subscribed() const;

  // The game-action listener: one count per action, whatever the action count says.
  void OnGameAction(GameActionTypeID action, DrawnObject* target, std::int32_t count);

  // A dragon started a harvest of that template: ordered by the player, or on its own. An empty id
  // is recorded as an error and counts nothing.
  void OnHarvestUser(const std::string& itemId);
  void OnHarvestAuto(const std::string& itemId);

  SaveData_HarvestStats GetHarvestSaveObject() const;
  // A record without both maps empties both and is recorded as an error.
  void LoadHarvestSaveObject(const SaveData_HarvestStats* saved);

 private:
  void Count(GameActionTypeID action, DrawnObject* target);

  HarvestOrders m_harvestOrderUser;
  HarvestOrders m_harvestOrderAuto;
};

}  // namespace ashvale
