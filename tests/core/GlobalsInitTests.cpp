/*
 * Runs Globals::Init on small generated sheets and checks where each value lands. A list of name
 * and value pairs is turned into sheet text, imported into an ExcelTextDataObject and handed to
 * Init, which writes partly to the statics of Globals and partly through the pointers in
 * GlobalVariableTargets. Here those pointers lead into a Destinations object whose numbers start
 * at -1, so a field that was not written can be told apart. The Globals statics outlive a test and
 * a second Init on filled statics throws, so they are reset around each test. The failure tests
 * also pin down how much has been stored when Init gives up.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/ExcelTextDataObject.h"
#include "core/Globals.h"
#include "support/LogCapture.h"

namespace ashvale {
namespace {

using testing_support::LogCapture;
using Variables = std::vector<std::pair<std::string, std::string>>;

// The 47 variables in sheet order, with values of our own.
Variables AllVariables() {
  // The order matters to the tests: the one for a missing number relies on the dying-tiles entry
  // standing just before "Premium Cost per Energy", and another inserts a blank row by position.
  return {
      {"Base Coin Storage", "1000"},
      {"Base Stone Storage", "200"},
      {"Base Premium Storage", "5000"},
      {"Base Energy Storage", "40"},
      {"Base Life Storage", "5"},
      {"Chance of Free Item on Level Recomplete", "0.3"},
      {"Max Concurrent Monsters Harvesting", "4"},
      {"Speed Bonus Points Multiplier Range", "1,1.5"},
      {"Multiplier of Level Good Time to get Default Best Time", "1.25"},
      {"Dead Tile Revival Points Multiplier On Level Win", "2.5"},
      {"Dead Tile Revival Points Multiplier On Pull Object Off", "0.75"},
      {"Tiles Left At Which To Add Level Dying VFX", "9"},
      {"Premium Cost per Energy", "3"},
      {"Energy Every N Minutes", "5"},
      {"DropBonusPoints_InHomeLevels", "x"},
      {"DropBonusPoints_InAwayLevels", "false"},
      {"DropBonusPoints_MinStars", "2"},
      {"Rare Egg Chance in Level Rewards", "0.05"},
      {"Pick and Choose Rewards: Elite Nest Chance", "0.1"},
      {"Pick and Choose Rewards: Exalted Nest Chance", "0.02"},
      {"Pick and Choose Rewards: Basic Egg Free Chance", "0.4"},
      {"Pick and Choose Rewards: Basic Egg Free Chance - Victory Chests", "0.6"},
      {"Pick and Choose Rewards: Chance of Basic Egg if Not Free", "0.35"},
      {"Level_Progress_Reward_2", "Chest_Silver"},
      {"Level_Progress_Reward_3", "Chest_Gold"},
      {"Level_WinsToReward1", "1"},
      {"Level_WinsToReward2", "3"},
      {"Level_WinsToReward3", "6"},
      {"Level_WinsToReward_Inc", "2"},
      {"BringHome_CountRangePerNormalFreeItem", "1,3"},
      {"BringHome_ChanceOfFreeNestChest", "0.15"},
      {"BringHome_ChanceOfFreeVaultInsteadOfChest", "0.25"},
      {"Premium Cost per Life", "12"},
      {"Premium Cost to refill Life", "45"},
      {"Life Every N Minutes", "30"},
      {"Booster_Initial_Value_Shovel", "3"},
      {"Booster_Initial_Value_Bomb", "2"},
      {"Booster_Initial_Value_Swapper", "1"},
      {"Premium Cost per Shovel", "15"},
      {"Premium Cost per Bomb", "20"},
      {"Premium Cost per Swapper", "25"},
      {"Premium Cost per Many Shovel", "60"},
      {"Premium Cost per Many Bomb", "80"},
      {"Premium Cost per Many Swapper", "100"},
      {"Shovel Bundle Size", "5"},
      {"Bomb Bundle Size", "6"},
      {"Swapper Bundle Size", "7"},
  };
}

// A two-column sheet text; an empty name and value give a blank separator row.
std::string SheetText(const Variables& variables) {
  // Each row must supply exactly two cells to match the column count. The fourth variable, for
  // example, becomes "ROW:4", "d:Base Energy Storage", "d:40", while an empty name or value
  // becomes "e:1", a single empty cell.
  std::string text = "Num Columns: 2\nName\nValue\n";
  int row = 1;
  for (const auto& [name, value] : variables) {
    text += "ROW:" + std::to_string(row++) + "\n";
    text += name.empty() ? "e:1\n" : "d:" + name + "\n";
    text += value.empty() ? "e:1\n" : "d:" + value + "\n";
  }
  return text;
}

// Works on its own copy of the list. A name that is not in the list changes nothing and gives no
// sign, so it must be spelled exactly as in AllVariables.
Variables With(Variables variables, const std::string& name, const std::string& value) {
  for (auto& [n, v] : variables) {
    if (n == name) v = value;
  }
  return variables;
}

// Removes the whole row, so the result is one entry shorter. With and an empty value keep the row
// and blank only its second cell.
Variables Without(Variables variables, const std::string& name) {
  std::erase_if(variables, [&](const auto& entry) { return entry.first == name; });
  return variables;
}

// Stand-ins for the statics of the classes above the core.
struct Destinations {
  std::int32_t harvesters = -1;
  std::optional<RangeF> speedRange;
  float winMult = -1, goodTime = -1, pullMult = -1, freeChest = -1, freeVault = -1;
  std::optional<std::string> reward2, reward3;
  std::int32_t wins1 = -1, wins2 = -1, wins3 = -1, winsInc = -1, dyingTiles = -1;
  std::optional<RangeI> countRange;
  // The slots follow the order of the fields array in Targets: 0 is the energy cost, 1 the energy
  // period, 4 the life period and 16 the swapper bundle size.
  std::int32_t currencies[17] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};

  // The result points into this object, so the object must stay in place and alive until Init has
  // returned. The chalice callback is left unset, in which case the energy period from the sheet
  // is stored as it is.
  GlobalVariableTargets Targets() {
    GlobalVariableTargets t;
    t.monsterBaseNumConcurrentHarvesters = &harvesters;
    t.levelSpeedBonusPointsMutliplierRange = &speedRange;
    t.levelWinDeadTileRestorePointsMult = &winMult;
    t.levelDataGoodTimeMultForDefaultBestTime = &goodTime;
    t.levelDataLevelProgressReward2 = &reward2;
    t.levelDataLevelProgressReward3 = &reward3;
    t.levelDataBaseWinsToReward1 = &wins1;
    t.levelDataBaseWinsToReward2 = &wins2;
    t.levelDataBaseWinsToReward3 = &wins3;
    t.levelDataWinRequirementIncrement = &winsInc;
    t.levelDataCountRangePerNormalFreeItem = &countRange;
    t.levelDataChanceOfFreeEggChest = &freeChest;
    t.levelDataChanceOfFreeEggVaultInsteadOfChest = &freeVault;
    t.cellPointMultiplierForHealingDeadTileByPullingObjectFromIt = &pullMult;
    t.boardTilesLeftAtWhichToAddLevelDyingVFX = &dyingTiles;
    // Holds the addresses of the pointer members themselves, so that the loop can aim each one at
    // its slot. A new entry needs the array size, its -1 initializers, the loop bound and the
    // expected list in EveryVariableReachesItsField changed together, since they are matched by
    // position.
    std::int32_t** fields[] = {&t.currenciesEnergyCostInPremium,      &t.currenciesEnergyEveryNSeconds,
                               &t.currenciesLifeCostPerEachInPremium, &t.currenciesLifeCostToRefill,
                               &t.currenciesLifeEveryNSeconds,        &t.currenciesBoosterInitialValueShovel,
                               &t.currenciesBoosterInitialValueBomb,  &t.currenciesBoosterInitialValueSwapper,
                               &t.currenciesPremiumCostShovel,        &t.currenciesPremiumCostBomb,
                               &t.currenciesPremiumCostSwapper,       &t.currenciesPremiumCostBundleShovel,
                               &t.currenciesPremiumCostBundleBomb,    &t.currenciesPremiumCostBundleSwapper,
                               &t.currenciesShovelBundleSize,         &t.currenciesBombBundleSize,
                               &t.currenciesSwapperBundleSize};
    for (int i = 0; i < 17; ++i) *fields[i] = &currencies[i];
    return t;
  }
};

class GlobalsInitTest : public ::testing::Test {
 protected:
  // Clearing before as well as after keeps a test independent of anything that filled the statics
  // outside this fixture.
  void SetUp() override { Globals::ResetLoadedValues(); }
  void TearDown() override { Globals::ResetLoadedValues(); }

  // The fixture holds no platform::Engine because ImportData refuses to run while the game runs.
  // EXPECT_TRUE is used since an ASSERT macro returns without a value and does not compile in a
  // function that returns one.
  ExcelTextDataObject Sheet(const Variables& variables) {
    ExcelTextDataObject sheet;
    const std::vector<platform::TextAsset> assets{{"_Data_Globals", SheetText(variables)}};
    EXPECT_TRUE(sheet.ImportData("_Data_Globals", assets));
    return sheet;
  }

  Destinations d;
};

TEST_F(GlobalsInitTest, EveryVariableReachesItsField) {
  const ExcelTextDataObject sheet = Sheet(AllVariables());
  // Created after the import, so the check below covers only what Init logs.
  LogCapture log;
  Globals::Init(&sheet, d.Targets());
  EXPECT_TRUE(log.Errors().empty());

  const auto& storage = Globals::CurrencyBaseStorageAmounts;
  EXPECT_EQ(storage.NameForDebugging(), "CurrencyBaseStorageAmounts");
  EXPECT_EQ(storage.LocationForDebugging(), "Globals.cs");
  std::vector<std::pair<CurrencyID, int>> entries(storage.begin(), storage.end());
  // A vector comparison checks the order of insertion as well as the amounts. Only five entries
  // come from the sheet, with the coin amount stored under Emblems; the zeros and the three 99s
  // are set by Init itself.
  EXPECT_EQ(entries, (std::vector<std::pair<CurrencyID, int>>{
                         {CurrencyID::Emblems, 1000},
                         {CurrencyID::Stone, 200},
                         {CurrencyID::Premium, 5000},
                         {CurrencyID::Energy, 40},
                         {CurrencyID::Dust, 0},
                         {CurrencyID::DragonMission_Energy, 0},
                         {CurrencyID::TreasureTower_Token, 0},
                         {CurrencyID::Life, 5},
                         {CurrencyID::Booster_Shovel, 99},
                         {CurrencyID::Booster_Bomb, 99},
                         {CurrencyID::Booster_Swapper, 99},
                     }));
  // Rewarded is not among the entries above, so this shows that reading an absent key answers 0
  // and does not throw.
  EXPECT_EQ(storage[CurrencyID::Rewarded], 0);

  EXPECT_FLOAT_EQ(Globals::k_chanceToGetFreeItemOnLevelRecomplete, 0.3f);
  // The sheet holds "x" for this one and "false" for the next, so both outcomes of the flag parser
  // are covered.
  EXPECT_TRUE(Globals::DropBonusPoints_InHomeLevels);
  EXPECT_FALSE(Globals::DropBonusPoints_InAwayLevels);
  EXPECT_EQ(Globals::DropBonusPoints_MinStars, 2);
  EXPECT_FLOAT_EQ(Globals::k_rareEggChance, 0.05f);
  EXPECT_FLOAT_EQ(Globals::k_pickAndChoose_EliteNestChance, 0.1f);
  EXPECT_FLOAT_EQ(Globals::k_pickAndChoose_ExaltedNestChance, 0.02f);
  EXPECT_FLOAT_EQ(Globals::k_pickAndChoose_BasicEggIsFreeChance, 0.4f);
  EXPECT_FLOAT_EQ(Globals::k_pickAndChoose_BasicEggIsFreeChance_VictoryChest, 0.6f);
  EXPECT_FLOAT_EQ(Globals::k_pickAndChoose_ChanceOfBasicEggIfNotFree, 0.35f);

  EXPECT_EQ(d.harvesters, 4);
  EXPECT_EQ(d.speedRange, RangeF(1.0f, 1.5f));
  EXPECT_FLOAT_EQ(d.goodTime, 1.25f);
  EXPECT_FLOAT_EQ(d.winMult, 2.5f);
  EXPECT_FLOAT_EQ(d.pullMult, 0.75f);
  EXPECT_EQ(d.dyingTiles, 9);
  EXPECT_EQ(d.reward2, "Chest_Silver");
  EXPECT_EQ(d.reward3, "Chest_Gold");
  EXPECT_EQ(d.wins1, 1);
  EXPECT_EQ(d.wins2, 3);
  EXPECT_EQ(d.wins3, 6);
  EXPECT_EQ(d.winsInc, 2);
  EXPECT_EQ(d.countRange, RangeI(1, 3));
  EXPECT_FLOAT_EQ(d.freeChest, 0.15f);
  EXPECT_FLOAT_EQ(d.freeVault, 0.25f);
  // Copied into a vector so that one comparison covers every slot and a failure prints them all.
  // The sheet's 5 minutes appear as 5 * 60 = 300 at index 1, and its 30 minutes as 1800 at index
  // 4.
  const std::vector<std::int32_t> currencies(std::begin(d.currencies), std::end(d.currencies));
  // Energy and life periods are minutes in the sheet and seconds in the field.
  EXPECT_EQ(currencies, (std::vector<std::int32_t>{3, 300, 12, 45, 1800, 3, 2, 1, 15, 20, 25, 60, 80, 100, 5, 6, 7}));
}

TEST_F(GlobalsInitTest, TheChaliceExperimentDecidesTheEnergyPeriod) {
  const ExcelTextDataObject sheet = Sheet(AllVariables());
  auto targets = d.Targets();
  int asked = 0;
  // The callback receives the period after its conversion to seconds, and its answer replaces that
  // value: 300 goes in and 420 is stored.
  targets.getChaliceRefreshDurationInSeconds = [&](std::int32_t seconds) {
    asked = seconds;
    return 420;
  };
  Globals::Init(&sheet, targets);
  EXPECT_EQ(asked, 300);
  EXPECT_EQ(d.currencies[1], 420);
}

TEST_F(GlobalsInitTest, SingleValueRangeAndBlankRows) {
  Variables variables = With(AllVariables(), "Speed Bonus Points Multiplier Range", "2");
  // Puts a row of two empty cells between the premium and energy rows. It must neither stop the
  // load nor log an error.
  variables.insert(variables.begin() + 3, {"", ""});
  const ExcelTextDataObject sheet = Sheet(variables);
  LogCapture log;
  Globals::Init(&sheet, d.Targets());
  EXPECT_TRUE(log.Errors().empty());
  // A single number serves as both ends of the range.
  EXPECT_EQ(d.speedRange, RangeF(2.0f, 2.0f));
}

TEST_F(GlobalsInitTest, AMissingNumberEndsTheLoadAtItsRow) {
  // Two ways to lack a number: the row is gone, or the row is there with an empty value cell. Both
  // must end the load in the same way.
  for (const auto& sheetVariables :
       {Without(AllVariables(), "Premium Cost per Energy"), With(AllVariables(), "Premium Cost per Energy", "")}) {
    // Each round gets as far as filling the storage amounts before it throws. Without this reset
    // the second round would fail on keys already added, with a different exception.
    Globals::ResetLoadedValues();
    Destinations fresh;
    const ExcelTextDataObject sheet = Sheet(sheetVariables);
    LogCapture log;
    EXPECT_THROW(Globals::Init(&sheet, fresh.Targets()), MissingCellError);
    // Init does not undo its work: what it stored before the throw stays, and later variables keep
    // their starting values.
    EXPECT_EQ(fresh.dyingTiles, 9) << "the row before is stored";
    EXPECT_EQ(fresh.currencies[0], -1);
    EXPECT_EQ(fresh.currencies[1], -1) << "the rows after are not";
    EXPECT_FALSE(Globals::DropBonusPoints_InHomeLevels);
    // Only the list made by With still has its full length, so the size tells the two rounds
    // apart. The message belongs to a row that has a name but no value; a row that is absent
    // leaves nothing to log.
    const bool emptyValue = sheetVariables.size() == AllVariables().size();
    EXPECT_EQ(log.Count("Herpaderp loading Global Variable [Premium Cost per Energy]. The value cell in the data "
                        "sheet is empty!"),
              emptyValue ? 1 : 0);
  }
}

TEST_F(GlobalsInitTest, MissingTextsAndRangesStoreNothing) {
  Variables variables = Without(AllVariables(), "Level_Progress_Reward_2");
  variables = Without(variables, "BringHome_CountRangePerNormalFreeItem");
  const ExcelTextDataObject sheet = Sheet(variables);
  // Filled beforehand to show that a missing text or range clears its target instead of leaving
  // the old value. Unlike a missing number, it does not end the load.
  d.reward2 = "stale";
  d.countRange = RangeI(9, 9);
  Globals::Init(&sheet, d.Targets());
  EXPECT_EQ(d.reward2, std::nullopt);
  EXPECT_EQ(d.countRange, std::nullopt);
  EXPECT_EQ(d.currencies[16], 7) << "the load goes on to the last row";
}

TEST_F(GlobalsInitTest, UnparsableValuesReadAsZero) {
  Variables variables = With(AllVariables(), "Base Coin Storage", "lots");
  variables = With(variables, "Rare Egg Chance in Level Rewards", "5%");
  variables = With(variables, "BringHome_CountRangePerNormalFreeItem", "2,x");
  const ExcelTextDataObject sheet = Sheet(variables);
  LogCapture log;
  Globals::Init(&sheet, d.Targets());
  // A value that is present but does not parse is silent here, in contrast to the ExcelCell
  // conversions, which log and report.
  EXPECT_TRUE(log.Errors().empty());
  EXPECT_EQ(Globals::CurrencyBaseStorageAmounts[CurrencyID::Emblems], 0);
  EXPECT_EQ(Globals::k_rareEggChance, 0.0f);
  // The ends of a range are parsed separately, so "2,x" keeps its 2 and only the second end falls
  // to 0.
  EXPECT_EQ(d.countRange, RangeI(2, 0));
}

TEST_F(GlobalsInitTest, ADuplicateNameFailsBeforeAnythingIsStored) {
  Variables variables = AllVariables();
  // The duplicate stands at the very end, yet nothing is stored: the dictionary is built from the
  // whole sheet, and rejects the repeated name, before the first variable is read.
  variables.push_back({"Base Coin Storage", "7"});
  const ExcelTextDataObject sheet = Sheet(variables);
  EXPECT_THROW(Globals::Init(&sheet, d.Targets()), std::invalid_argument);
  EXPECT_EQ(Globals::CurrencyBaseStorageAmounts.Count(), 0);
  EXPECT_EQ(d.harvesters, -1);
}

TEST_F(GlobalsInitTest, MissingSheetUnsetTargetAndSecondRun) {
  EXPECT_THROW(Globals::Init(nullptr, d.Targets()), std::runtime_error);
  EXPECT_EQ(Globals::CurrencyBaseStorageAmounts.Count(), 0);

  const ExcelTextDataObject sheet = Sheet(AllVariables());
  auto targets = d.Targets();
  // The dying-tiles variable comes after the storage amounts, so the empty dictionary below shows
  // that the targets are checked before anything is written.
  targets.boardTilesLeftAtWhichToAddLevelDyingVFX = nullptr;
  EXPECT_THROW(Globals::Init(&sheet, targets), std::invalid_argument);
  EXPECT_EQ(Globals::CurrencyBaseStorageAmounts.Count(), 0);

  // This run succeeds without a reset because the two failed ones above added no keys. The next
  // one finds the keys in place and throws.
  Globals::Init(&sheet, d.Targets());
  EXPECT_THROW(Globals::Init(&sheet, d.Targets()), std::invalid_argument) << "currency keys already added";
}

TEST_F(GlobalsInitTest, TheBuiltInSheetHoldsEveryVariable) {
  // Opened as binary so that the line endings reach the importer exactly as they are in the file.
  std::ifstream in(std::string(ASHVALE_CONTENT_DIR) + "/Data/_Data_Globals.txt", std::ios::binary);
  ASSERT_TRUE(in);
  std::stringstream text;
  text << in.rdbuf();
  ExcelTextDataObject sheet;
  // Set up before the import, so warnings from the import count as well as errors from building
  // the dictionary.
  LogCapture log;
  const std::vector<platform::TextAsset> assets{{"_Data_Globals", text.str()}};
  ASSERT_TRUE(sheet.ImportData("_Data_Globals", assets));
  const auto dictionary = sheet.GetTwoColumnDictionary(0, 1);
  // With 47 distinct names in the list, this count and the loop below together mean that the sheet
  // has exactly these variables and no others. The values may differ from the ones used in these
  // tests, but none may be empty, since a row without a value gets no dictionary entry.
  EXPECT_EQ(dictionary.Count(), 47);
  for (const auto& [name, value] : AllVariables()) EXPECT_TRUE(dictionary.ContainsKey(name)) << name;
  EXPECT_TRUE(log.Entries().empty()) << "no warnings or errors";
}

}  // namespace
}  // namespace ashvale
