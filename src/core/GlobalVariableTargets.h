#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "core/RangeF.h"
#include "core/RangeI.h"

namespace ashvale {

// Where Globals::Init writes the global variables that belong to classes above the core: one pointer
// per static field, filled by the caller from Monster, Level, LevelData, Cell, Board and Currencies.
// Every pointer must be set.
struct GlobalVariableTargets {
  // Monster
  std::int32_t* monsterBaseNumConcurrentHarvesters = nullptr;  // s_baseNumConcurrentHarvesters
  // Level
  std::optional<RangeF>* levelSpeedBonusPointsMutliplierRange = nullptr;  // s_speedBonusPointsMutliplierRange
  float* levelWinDeadTileRestorePointsMult = nullptr;                     // s_winDeadTileRestorePointsMult
  // LevelData
  float* levelDataGoodTimeMultForDefaultBestTime = nullptr;               // k_goodTimeMultForDefaultBestTime
  std::optional<std::string>* levelDataLevelProgressReward2 = nullptr;    // k_levelProgressReward2
  std::optional<std::string>* levelDataLevelProgressReward3 = nullptr;    // k_levelProgressReward3
  std::int32_t* levelDataBaseWinsToReward1 = nullptr;                     // k_baseWinsToReward1
  std::int32_t* levelDataBaseWinsToReward2 = nullptr;                     // k_baseWinsToReward2
  std::int32_t* levelDataBaseWinsToReward3 = nullptr;                     // k_baseWinsToReward3
  std::int32_t* levelDataWinRequirementIncrement = nullptr;               // k_winRequirementIncrement
  std::optional<RangeI>* levelDataCountRangePerNormalFreeItem = nullptr;  // k_countRangePerNormalFreeItem
  float* levelDataChanceOfFreeEggChest = nullptr;                         // k_chanceOfFreeEggChest
  float* levelDataChanceOfFreeEggVaultInsteadOfChest = nullptr;           // k_chanceOfFreeEggVaultInsteadOfChest
  // Cell
  float* cellPointMultiplierForHealingDeadTileByPullingObjectFromIt = nullptr;
  // Board
  std::int32_t* boardTilesLeftAtWhichToAddLevelDyingVFX = nullptr;
  // Currencies
  std::int32_t* currenciesEnergyCostInPremium = nullptr;       // k_energyCostInPremium
  std::int32_t* currenciesEnergyEveryNSeconds = nullptr;       // _k_energyEveryNSeconds
  std::int32_t* currenciesLifeCostPerEachInPremium = nullptr;  // k_lifeCostPerEachInPremium
  std::int32_t* currenciesLifeCostToRefill = nullptr;          // k_lifeCostToRefill
  std::int32_t* currenciesLifeEveryNSeconds = nullptr;         // k_lifeEveryNSeconds
  std::int32_t* currenciesBoosterInitialValueShovel = nullptr;
  std::int32_t* currenciesBoosterInitialValueBomb = nullptr;
  std::int32_t* currenciesBoosterInitialValueSwapper = nullptr;
  std::int32_t* currenciesPremiumCostShovel = nullptr;
  std::int32_t* currenciesPremiumCostBomb = nullptr;
  std::int32_t* currenciesPremiumCostSwapper = nullptr;
  std::int32_t* currenciesPremiumCostBundleShovel = nullptr;
  std::int32_t* currenciesPremiumCostBundleBomb = nullptr;
  std::int32_t* currenciesPremiumCostBundleSwapper = nullptr;
  std::int32_t* currenciesShovelBundleSize = nullptr;
  std::int32_t* currenciesBombBundleSize = nullptr;
  std::int32_t* currenciesSwapperBundleSize = nullptr;

  // The energy refill duration of the chalice experiment for a default in seconds
  // (ChaliceTestManager.GetChaliceRefreshDurationInSeconds); unset: the default as it is.
  std::function<std::int32_t(std::int32_t defaultDurationInSeconds)> getChaliceRefreshDurationInSeconds;
};

}  // namespace ashvale
