/*
 * Loads the global-variables sheet at startup and spreads its values over static members of
 * several game classes. GameTargets collects the addresses of those statics, and ProtectedRun
 * passes them with the sheet to Globals::Init. The chalice experiment then gets the last word on
 * one of the values. The work is done synchronously, so the returned promise is already resolved.
 */
#include "game/GlobalsScriptLoadModule.h"

#include "assets/PrefabDB.h"
#include "board/Board.h"
#include "board/Cell.h"
#include "core/Globals.h"
#include "economy/ChaliceTestManager.h"
#include "economy/Currencies.h"
#include "game/Level.h"
#include "game/LevelData.h"
#include "services/QVAnalyticsHelper.h"
#include "game/creatures/Monster.h"

namespace ashvale {

// Each entry is the address of a static member, not a copy, so a write through it changes the
// value the owning class uses from then on. Statics live as long as the program, so the pointers
// stay valid after the returned struct is copied or moved. A static that is to be filled through
// these targets needs its own line here.
GlobalVariableTargets GlobalsScriptLoadModule::GameTargets() {
  GlobalVariableTargets t;
  t.monsterBaseNumConcurrentHarvesters = &Monster::s_baseNumConcurrentHarvesters;
  t.levelSpeedBonusPointsMutliplierRange = &Level::s_speedBonusPointsMutliplierRange;
  t.levelWinDeadTileRestorePointsMult = &Level::s_winDeadTileRestorePointsMult;
  t.levelDataGoodTimeMultForDefaultBestTime = &LevelData::k_goodTimeMultForDefaultBestTime;
  t.levelDataLevelProgressReward2 = &LevelData::k_levelProgressReward2;
  t.levelDataLevelProgressReward3 = &LevelData::k_levelProgressReward3;
  t.levelDataBaseWinsToReward1 = &LevelData::k_baseWinsToReward1;
  t.levelDataBaseWinsToReward2 = &LevelData::k_baseWinsToReward2;
  t.levelDataBaseWinsToReward3 = &LevelData::k_baseWinsToReward3;
  t.levelDataWinRequirementIncrement = &LevelData::k_winRequirementIncrement;
  t.levelDataCountRangePerNormalFreeItem = &LevelData::k_countRangePerNormalFreeItem;
  t.levelDataChanceOfFreeEggChest = &LevelData::k_chanceOfFreeEggChest;
  t.levelDataChanceOfFreeEggVaultInsteadOfChest = &LevelData::k_chanceOfFreeEggVaultInsteadOfChest;
  t.cellPointMultiplierForHealingDeadTileByPullingObjectFromIt =
      &Cell::k_pointMultiplierForHealingDeadTileByPullingObjectFromIt;
  t.boardTilesLeftAtWhichToAddLevelDyingVFX = &Board::k_tilesLeftAtWhichToAddLevelDyingVFX;
  t.currenciesEnergyCostInPremium = &Currencies::k_energyCostInPremium;
  // ProtectedRun reads this static back after Globals::Init and may replace it, so the sheet's
  // number is not necessarily the final one.
  t.currenciesEnergyEveryNSeconds = &Currencies::_k_energyEveryNSeconds;
  t.currenciesLifeCostPerEachInPremium = &Currencies::k_lifeCostPerEachInPremium;
  t.currenciesLifeCostToRefill = &Currencies::k_lifeCostToRefill;
  t.currenciesLifeEveryNSeconds = &Currencies::k_lifeEveryNSeconds;
  t.currenciesBoosterInitialValueShovel = &Currencies::k_Booster_Initial_Value_Shovel;
  t.currenciesBoosterInitialValueBomb = &Currencies::k_Booster_Initial_Value_Bomb;
  t.currenciesBoosterInitialValueSwapper = &Currencies::k_Booster_Initial_Value_Swapper;
  t.currenciesPremiumCostShovel = &Currencies::k_PremiumCostShovel;
  t.currenciesPremiumCostBomb = &Currencies::k_PremiumCostBomb;
  t.currenciesPremiumCostSwapper = &Currencies::k_PremiumCostSwapper;
  t.currenciesPremiumCostBundleShovel = &Currencies::k_PremiumCostBundleShovel;
  t.currenciesPremiumCostBundleBomb = &Currencies::k_PremiumCostBundleBomb;
  t.currenciesPremiumCostBundleSwapper = &Currencies::k_PremiumCostBundleSwapper;
  t.currenciesShovelBundleSize = &Currencies::k_ShovelBundleSize;
  t.currenciesBombBundleSize = &Currencies::k_BombBundleSize;
  t.currenciesSwapperBundleSize = &Currencies::k_SwapperBundleSize;
  return t;
}

// The order matters: Init runs first because the experiment takes the current seconds per chalice
// as its input. Run the other way round, the experiment would work from the old value and the
// sheet could then overwrite its answer.
platform::Promise GlobalsScriptLoadModule::ProtectedRun() {
  // The local handle is held until the function returns, while Init gets only the bare pointer.
  const auto sheet = PrefabDB::GetAsset<ExcelTextDataObject>(Globals::k_DataResourceFileName);
  Globals::Init(sheet.get(), GameTargets());
  // The chalice experiment may replace the sheet's seconds per chalice.
  Currencies::_k_energyEveryNSeconds =
      ChaliceTestManager::GetChaliceRefreshDurationInSeconds(Currencies::_k_energyEveryNSeconds);
  // Nothing is left pending at this point, so whoever waits on the promise finds the globals
  // already set.
  return platform::Promise::Resolved();
}

void GlobalsScriptLoadModule::SendAnalytics() {
  QVAnalyticsHelper::SendLoadEventV3(LoadEventTypeV3::data_globals);
}

}  // namespace ashvale
