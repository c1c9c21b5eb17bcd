// The built-in global-variables sheet, fetched through the asset lookup, fills the statics of every
// class that holds a global variable.

#include <gtest/gtest.h>

#include "game/GlobalsScriptLoadModule.h"
#include "assets/PrefabDB.h"
#include "board/Board.h"
#include "board/Cell.h"
#include "core/Globals.h"
#include "economy/Currencies.h"
#include "game/Level.h"
#include "game/LevelData.h"
#include "game/creatures/Monster.h"
#include "platform/engine/Engine.h"
#include "support/LogCapture.h"

namespace ashvale {
namespace {

// Forwards the load module's own target set, so the test fills the statics through the same
// mapping that module publishes and not through a second list kept here.
GlobalVariableTargets GameTargets() { return GlobalsScriptLoadModule::GameTargets(); }

// The engine comes first because the asset lookup needs its content directory, and the log capture
// comes before the load so that messages from the lookup and from Init are both seen.
TEST(GlobalsContentTest, TheBuiltInSheetFillsEveryStatic) {
  platform::EngineOptions options;
  options.contentDir = ASHVALE_CONTENT_DIR;
  platform::Engine engine(options);
  testing_support::LogCapture log;
  // The statics live as long as the process, so values left by an earlier test could satisfy the
  // checks below without this sheet having been read.
  Globals::ResetLoadedValues();

  const auto sheet = PrefabDB::GetAsset<ExcelTextDataObject>(Globals::k_DataResourceFileName);
  ASSERT_NE(sheet, nullptr);
  Globals::Init(sheet.get(), GameTargets());
  // One logged entry is enough to fail, even if each value checked below came out right.
  EXPECT_TRUE(log.Entries().empty());

  EXPECT_EQ(Globals::CurrencyBaseStorageAmounts[CurrencyID::Emblems], 2500);
  EXPECT_EQ(Globals::CurrencyBaseStorageAmounts[CurrencyID::Stone], 400);
  EXPECT_EQ(Globals::CurrencyBaseStorageAmounts[CurrencyID::Premium], 99999);
  EXPECT_EQ(Globals::CurrencyBaseStorageAmounts[CurrencyID::Energy], 60);
  EXPECT_EQ(Globals::CurrencyBaseStorageAmounts[CurrencyID::Life], 5);
  EXPECT_EQ(Globals::CurrencyBaseStorageAmounts[CurrencyID::Booster_Bomb], 99);
  EXPECT_EQ(Globals::CurrencyBaseStorageAmounts[CurrencyID::Dust], 0);
  // Seven amounts are read one by one above; the total of 11 also catches an entry gained or lost
  // among the currencies not named here.
  EXPECT_EQ(Globals::CurrencyBaseStorageAmounts.Count(), 11);
  EXPECT_FLOAT_EQ(Globals::k_chanceToGetFreeItemOnLevelRecomplete, 0.25f);
  // The two flags are expected to differ, so home and away being swapped would show.
  EXPECT_FALSE(Globals::DropBonusPoints_InHomeLevels);
  EXPECT_TRUE(Globals::DropBonusPoints_InAwayLevels);
  EXPECT_EQ(Globals::DropBonusPoints_MinStars, 2);
  EXPECT_FLOAT_EQ(Globals::k_rareEggChance, 0.05f);
  EXPECT_FLOAT_EQ(Globals::k_pickAndChoose_EliteNestChance, 0.15f);
  EXPECT_FLOAT_EQ(Globals::k_pickAndChoose_ExaltedNestChance, 0.03f);
  EXPECT_FLOAT_EQ(Globals::k_pickAndChoose_BasicEggIsFreeChance, 0.4f);
  EXPECT_FLOAT_EQ(Globals::k_pickAndChoose_BasicEggIsFreeChance_VictoryChest, 0.6f);
  EXPECT_FLOAT_EQ(Globals::k_pickAndChoose_ChanceOfBasicEggIfNotFree, 0.3f);

  EXPECT_EQ(Monster::s_baseNumConcurrentHarvesters, 3);
  // The range is compared exactly, which works because 1.0 and 1.5 have exact binary forms; values
  // such as 0.05 need the tolerant float comparison.
  EXPECT_EQ(Level::s_speedBonusPointsMutliplierRange, RangeF(1.0f, 1.5f));
  EXPECT_FLOAT_EQ(Level::s_winDeadTileRestorePointsMult, 2.0f);
  EXPECT_FLOAT_EQ(LevelData::k_goodTimeMultForDefaultBestTime, 1.5f);
  EXPECT_EQ(LevelData::k_levelProgressReward2, "Chest_LevelProgress_Silver");
  EXPECT_EQ(LevelData::k_levelProgressReward3, "Chest_LevelProgress_Gold");
  EXPECT_EQ(LevelData::k_baseWinsToReward1, 1);
  EXPECT_EQ(LevelData::k_baseWinsToReward2, 3);
  EXPECT_EQ(LevelData::k_baseWinsToReward3, 6);
  EXPECT_EQ(LevelData::k_winRequirementIncrement, 2);
  EXPECT_EQ(LevelData::k_countRangePerNormalFreeItem, RangeI(1, 3));
  EXPECT_FLOAT_EQ(LevelData::k_chanceOfFreeEggChest, 0.1f);
  EXPECT_FLOAT_EQ(LevelData::k_chanceOfFreeEggVaultInsteadOfChest, 0.2f);
  EXPECT_FLOAT_EQ(Cell::k_pointMultiplierForHealingDeadTileByPullingObjectFromIt, 0.5f);
  EXPECT_EQ(Board::k_tilesLeftAtWhichToAddLevelDyingVFX, 12);

  EXPECT_EQ(Currencies::k_energyCostInPremium, 2);
  EXPECT_EQ(Currencies::_k_energyEveryNSeconds, 300);  // 5 minutes
  EXPECT_EQ(Currencies::k_lifeCostPerEachInPremium, 10);
  EXPECT_EQ(Currencies::k_lifeCostToRefill, 40);
  EXPECT_EQ(Currencies::k_lifeEveryNSeconds, 1800);  // 30 minutes
  EXPECT_EQ(Currencies::k_Booster_Initial_Value_Shovel, 3);
  EXPECT_EQ(Currencies::k_Booster_Initial_Value_Bomb, 2);
  EXPECT_EQ(Currencies::k_Booster_Initial_Value_Swapper, 2);
  EXPECT_EQ(Currencies::k_PremiumCostShovel, 15);
  EXPECT_EQ(Currencies::k_PremiumCostBomb, 20);
  EXPECT_EQ(Currencies::k_PremiumCostSwapper, 15);
  // A bundle of five is priced as four single pieces: 4 x 15 = 60 for shovels and swappers, 4 x 20
  // = 80 for bombs. Changing a single price in the sheet does not move these expectations.
  EXPECT_EQ(Currencies::k_PremiumCostBundleShovel, 60);
  EXPECT_EQ(Currencies::k_PremiumCostBundleBomb, 80);
  EXPECT_EQ(Currencies::k_PremiumCostBundleSwapper, 60);
  EXPECT_EQ(Currencies::k_ShovelBundleSize, 5);
  EXPECT_EQ(Currencies::k_BombBundleSize, 5);
  EXPECT_EQ(Currencies::k_SwapperBundleSize, 5);

  // Statics and cached assets are shared by the whole process, so both are emptied to keep later
  // tests from starting with this sheet's values.
  Globals::ResetLoadedValues();
  PrefabDB::ClearCache();
}

}  // namespace
}  // namespace ashvale
