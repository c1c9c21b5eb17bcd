/*
 * Loads tuning values from a two-column sheet of names and values into the static fields of
 * Globals and, through GlobalVariableTargets, into those of other classes. Init first checks that
 * the target pointers are set, then indexes the sheet through VariableReader, and only then stores
 * values one by one. The currency storage table is shared static state that Init fills and
 * ResetLoadedValues clears. GetRestrictedCategory stands apart from the loading and looks names up
 * in PURCHASE_LIMITS.
 */
#include "core/Globals.h"

#include <stdexcept>

#include "core/ExcelTextDataObject.h"
#include "core/NumericCast.h"

namespace ashvale {
namespace {

// The variables of the sheet by name, with the conversions of the cells.
class VariableReader {
 public:
  // Column 0 holds the names and column 1 the values; the sheet is indexed once here, and later
  // lookups use the dictionary.
  explicit VariableReader(const ExcelTextDataObject& sheet) : m_variables(sheet.GetTwoColumnDictionary(0, 1)) {}

  // Int, Float and Bool have no way to express absence, so they go through Require, which throws
  // for a missing name.
  std::int32_t Int(std::string_view name) const { return Require(name, "an integer").Int32(); }
  float Float(std::string_view name) const { return Require(name, "a float").Float(); }
  bool Bool(std::string_view name) const { return Require(name, "a bool").Bool(); }
  // The optional results can express absence, so these three pass on what Find gives, null
  // included, and leave the outcome to the ExcelCellData conversion.
  std::optional<std::string> Text(std::string_view name) const { return ExcelCellData::ToText(Find(name)); }
  std::optional<RangeF> FloatRange(std::string_view name) const { return ExcelCellData::ToRangeF(Find(name)); }
  std::optional<RangeI> IntRange(std::string_view name) const { return ExcelCellData::ToRangeI(Find(name)); }

 private:
  const ExcelCellData* Find(std::string_view name) const { return m_variables[std::string(name)]; }
  // Turns a null lookup into an error that names the variable, the sheet and the wanted type; for
  // a missing "Bomb Bundle Size" it starts with "Global variable [Bomb Bundle Size] has no value
  // in" and ends with "to read as an integer".
  const ExcelCellData& Require(std::string_view name, const char* what) const {
    const ExcelCellData* cell = Find(name);
    if (cell == nullptr) {
      throw MissingCellError("Global variable [" + std::string(name) + "] has no value in " +
                             std::string(Globals::k_DataResourceFileName) + " to read as " + what);
    }
    return *cell;
  }

  ExcelTextDataObject::TwoColumnDictionary m_variables;
};

template <class T>
void RequireTarget(T* target, const char* name) {
  if (target == nullptr) throw std::invalid_argument(std::string("GlobalVariableTargets.") + name + " is not set");
}

// Init writes through the pointers without testing them again, so a pointer field added to
// GlobalVariableTargets needs an entry here too. The chalice callback is left out because Init
// accepts it unset.
void RequireTargets(const GlobalVariableTargets& t) {
// #field turns the member name into text, so a null pointer is reported as, for example,
// "GlobalVariableTargets.currenciesShovelBundleSize is not set".
#define ASHVALE_REQUIRE_TARGET(field) RequireTarget(t.field, #field)
  ASHVALE_REQUIRE_TARGET(monsterBaseNumConcurrentHarvesters);
  ASHVALE_REQUIRE_TARGET(levelSpeedBonusPointsMutliplierRange);
  ASHVALE_REQUIRE_TARGET(levelWinDeadTileRestorePointsMult);
  ASHVALE_REQUIRE_TARGET(levelDataGoodTimeMultForDefaultBestTime);
  ASHVALE_REQUIRE_TARGET(levelDataLevelProgressReward2);
  ASHVALE_REQUIRE_TARGET(levelDataLevelProgressReward3);
  ASHVALE_REQUIRE_TARGET(levelDataBaseWinsToReward1);
  ASHVALE_REQUIRE_TARGET(levelDataBaseWinsToReward2);
  ASHVALE_REQUIRE_TARGET(levelDataBaseWinsToReward3);
  ASHVALE_REQUIRE_TARGET(levelDataWinRequirementIncrement);
  ASHVALE_REQUIRE_TARGET(levelDataCountRangePerNormalFreeItem);
  ASHVALE_REQUIRE_TARGET(levelDataChanceOfFreeEggChest);
  ASHVALE_REQUIRE_TARGET(levelDataChanceOfFreeEggVaultInsteadOfChest);
  ASHVALE_REQUIRE_TARGET(cellPointMultiplierForHealingDeadTileByPullingObjectFromIt);
  ASHVALE_REQUIRE_TARGET(boardTilesLeftAtWhichToAddLevelDyingVFX);
  ASHVALE_REQUIRE_TARGET(currenciesEnergyCostInPremium);
  ASHVALE_REQUIRE_TARGET(currenciesEnergyEveryNSeconds);
  ASHVALE_REQUIRE_TARGET(currenciesLifeCostPerEachInPremium);
  ASHVALE_REQUIRE_TARGET(currenciesLifeCostToRefill);
  ASHVALE_REQUIRE_TARGET(currenciesLifeEveryNSeconds);
  ASHVALE_REQUIRE_TARGET(currenciesBoosterInitialValueShovel);
  ASHVALE_REQUIRE_TARGET(currenciesBoosterInitialValueBomb);
  ASHVALE_REQUIRE_TARGET(currenciesBoosterInitialValueSwapper);
  ASHVALE_REQUIRE_TARGET(currenciesPremiumCostShovel);
  ASHVALE_REQUIRE_TARGET(currenciesPremiumCostBomb);
  ASHVALE_REQUIRE_TARGET(currenciesPremiumCostSwapper);
  ASHVALE_REQUIRE_TARGET(currenciesPremiumCostBundleShovel);
  ASHVALE_REQUIRE_TARGET(currenciesPremiumCostBundleBomb);
  ASHVALE_REQUIRE_TARGET(currenciesPremiumCostBundleSwapper);
  ASHVALE_REQUIRE_TARGET(currenciesShovelBundleSize);
  ASHVALE_REQUIRE_TARGET(currenciesBombBundleSize);
  ASHVALE_REQUIRE_TARGET(currenciesSwapperBundleSize);
#undef ASHVALE_REQUIRE_TARGET
}

}  // namespace

void Globals::Init(const ExcelTextDataObject* sheet, const GlobalVariableTargets& targets) {
  // Runs before anything is read or stored, so an unset pointer leaves the loaded values
  // untouched.
  RequireTargets(targets);
  if (sheet == nullptr) {
    throw std::runtime_error("The global-variables sheet " + std::string(k_DataResourceFileName) + " is missing");
  }
  // Builds the whole dictionary first: a duplicate name fails before anything is stored.
  const VariableReader v(*sheet);
  auto& storage = CurrencyBaseStorageAmounts;

  // Sheet names can differ from the enum names: Emblems is filled from "Base Coin Storage".
  storage.Add(CurrencyID::Emblems, v.Int("Base Coin Storage"));
  storage.Add(CurrencyID::Stone, v.Int("Base Stone Storage"));
  storage.Add(CurrencyID::Premium, v.Int("Base Premium Storage"));
  storage.Add(CurrencyID::Energy, v.Int("Base Energy Storage"));
  // The zeros here and the 99s of the boosters below are fixed in code; no sheet variable changes
  // them in this method.
  storage.Add(CurrencyID::Dust, 0);
  storage.Add(CurrencyID::DragonMission_Energy, 0);
  storage.Add(CurrencyID::TreasureTower_Token, 0);
  storage.Add(CurrencyID::Life, v.Int("Base Life Storage"));
  storage.Add(CurrencyID::Booster_Shovel, 99);
  storage.Add(CurrencyID::Booster_Bomb, 99);
  storage.Add(CurrencyID::Booster_Swapper, 99);

  // Each value is stored as soon as it is read, so when a required name is missing, the values
  // read before it stay written.
  k_chanceToGetFreeItemOnLevelRecomplete = v.Float("Chance of Free Item on Level Recomplete");
  *targets.monsterBaseNumConcurrentHarvesters = v.Int("Max Concurrent Monsters Harvesting");
  *targets.levelSpeedBonusPointsMutliplierRange = v.FloatRange("Speed Bonus Points Multiplier Range");
  *targets.levelDataGoodTimeMultForDefaultBestTime = v.Float("Multiplier of Level Good Time to get Default Best Time");
  *targets.levelWinDeadTileRestorePointsMult = v.Float("Dead Tile Revival Points Multiplier On Level Win");
  *targets.cellPointMultiplierForHealingDeadTileByPullingObjectFromIt =
      v.Float("Dead Tile Revival Points Multiplier On Pull Object Off");
  *targets.boardTilesLeftAtWhichToAddLevelDyingVFX = v.Int("Tiles Left At Which To Add Level Dying VFX");
  *targets.currenciesEnergyCostInPremium = v.Int("Premium Cost per Energy");
  {
    // The sheet gives minutes and the target holds seconds: 5 becomes 300. The conversion comes
    // before the callback, since that takes a default in seconds and its answer is what gets
    // stored; without a callback the 300 is stored as it is.
    const std::int32_t seconds = numeric::WrappingMul(v.Int("Energy Every N Minutes"), 60);
    *targets.currenciesEnergyEveryNSeconds =
        targets.getChaliceRefreshDurationInSeconds ? targets.getChaliceRefreshDurationInSeconds(seconds) : seconds;
  }
  // These go to Globals' own fields, so each of them also has its line in ResetLoadedValues.
  DropBonusPoints_InHomeLevels = v.Bool("DropBonusPoints_InHomeLevels");
  DropBonusPoints_InAwayLevels = v.Bool("DropBonusPoints_InAwayLevels");
  DropBonusPoints_MinStars = v.Int("DropBonusPoints_MinStars");
  k_rareEggChance = v.Float("Rare Egg Chance in Level Rewards");
  k_pickAndChoose_EliteNestChance = v.Float("Pick and Choose Rewards: Elite Nest Chance");
  k_pickAndChoose_ExaltedNestChance = v.Float("Pick and Choose Rewards: Exalted Nest Chance");
  k_pickAndChoose_BasicEggIsFreeChance = v.Float("Pick and Choose Rewards: Basic Egg Free Chance");
  k_pickAndChoose_BasicEggIsFreeChance_VictoryChest =
      v.Float("Pick and Choose Rewards: Basic Egg Free Chance - Victory Chests");
  k_pickAndChoose_ChanceOfBasicEggIfNotFree = v.Float("Pick and Choose Rewards: Chance of Basic Egg if Not Free");
  *targets.levelDataLevelProgressReward2 = v.Text("Level_Progress_Reward_2");
  *targets.levelDataLevelProgressReward3 = v.Text("Level_Progress_Reward_3");
  *targets.levelDataBaseWinsToReward1 = v.Int("Level_WinsToReward1");
  *targets.levelDataBaseWinsToReward2 = v.Int("Level_WinsToReward2");
  *targets.levelDataBaseWinsToReward3 = v.Int("Level_WinsToReward3");
  *targets.levelDataWinRequirementIncrement = v.Int("Level_WinsToReward_Inc");
  *targets.levelDataCountRangePerNormalFreeItem = v.IntRange("BringHome_CountRangePerNormalFreeItem");
  *targets.levelDataChanceOfFreeEggChest = v.Float("BringHome_ChanceOfFreeNestChest");
  *targets.levelDataChanceOfFreeEggVaultInsteadOfChest = v.Float("BringHome_ChanceOfFreeVaultInsteadOfChest");
  *targets.currenciesLifeCostPerEachInPremium = v.Int("Premium Cost per Life");
  *targets.currenciesLifeCostToRefill = v.Int("Premium Cost to refill Life");
  *targets.currenciesLifeEveryNSeconds = numeric::WrappingMul(v.Int("Life Every N Minutes"), 60);
  *targets.currenciesBoosterInitialValueShovel = v.Int("Booster_Initial_Value_Shovel");
  *targets.currenciesBoosterInitialValueBomb = v.Int("Booster_Initial_Value_Bomb");
  *targets.currenciesBoosterInitialValueSwapper = v.Int("Booster_Initial_Value_Swapper");
  *targets.currenciesPremiumCostShovel = v.Int("Premium Cost per Shovel");
  *targets.currenciesPremiumCostBomb = v.Int("Premium Cost per Bomb");
  *targets.currenciesPremiumCostSwapper = v.Int("Premium Cost per Swapper");
  *targets.currenciesPremiumCostBundleShovel = v.Int("Premium Cost per Many Shovel");
  *targets.currenciesPremiumCostBundleBomb = v.Int("Premium Cost per Many Bomb");
  *targets.currenciesPremiumCostBundleSwapper = v.Int("Premium Cost per Many Swapper");
  *targets.currenciesShovelBundleSize = v.Int("Shovel Bundle Size");
  *targets.currenciesBombBundleSize = v.Int("Bomb Bundle Size");
  *targets.currenciesSwapperBundleSize = v.Int("Swapper Bundle Size");
}

// Puts back the fields that Init sets in Globals itself. Values written through
// GlobalVariableTargets belong to other classes and are not touched, and neither is
// PURCHASE_LIMITS.
void Globals::ResetLoadedValues() {
  // Emptied first because Init fills the table with Add rather than by assignment.
  CurrencyBaseStorageAmounts.Clear();
  k_chanceToGetFreeItemOnLevelRecomplete = 0.0f;
  DropBonusPoints_InHomeLevels = false;
  DropBonusPoints_InAwayLevels = false;
  DropBonusPoints_MinStars = 0;
  k_rareEggChance = 0.0f;
  k_pickAndChoose_EliteNestChance = 0.0f;
  k_pickAndChoose_ExaltedNestChance = 0.0f;
  k_pickAndChoose_BasicEggIsFreeChance = 0.0f;
  k_pickAndChoose_BasicEggIsFreeChance_VictoryChest = 0.0f;
  k_pickAndChoose_ChanceOfBasicEggIfNotFree = 0.0f;
}

// The order of categoryMemberNames decides: if both the second and the third name have a purchase
// limit, the second is returned. A name match takes precedence over the loot check.
std::optional<std::string> Globals::GetRestrictedCategory(std::span<const std::string_view> categoryMemberNames,
                                                          const std::function<bool()>& hasLootInfo) {
  for (const std::string_view name : categoryMemberNames) {
    const std::string key(name);
    if (PURCHASE_LIMITS.ContainsKey(key)) return key;
  }
  // Reached only when no name matched, so the callback runs only if its answer is needed; an empty
  // std::function counts as no loot information. Misc is returned without a lookup in
  // PURCHASE_LIMITS.
  if (hasLootInfo && hasLootInfo()) return std::string(Misc);
  return std::nullopt;
}

}  // namespace ashvale
