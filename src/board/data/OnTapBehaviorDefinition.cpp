/*
 * Reads what a tap on an object does from one sheet row and keeps the table that binds custom tap
 * names to functions. A SheetColumns value tells ReadRow where each field sits, so one reader
 * serves three sheet layouts. ReadRow resolves the custom script name through FindCustomTapCall
 * while it reads, so the functions have to be registered before the rows are read. The bindings
 * live in two static tables, the built-in ones and those in force, and ClearCustomTapCalls copies
 * the first over the second.
 */
#include "board/data/OnTapBehaviorDefinition.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <utility>

#include "app/AshvaleAppConfig.h"
#include "board/data/CategoryID.h"
#include "board/data/Data_Object_Definitions.h"
#include "board/data/MatchObjectDefinition.h"
#include "core/ExcelRowData.h"
#include "core/Globals.h"
#include "platform/engine/EngineLog.h"

namespace ashvale {
namespace {

using Column = _Data_Object_Definitions;

constexpr std::int32_t Col(Column column) {
  return static_cast<std::int32_t>(column);
}

// The position of a name here is its slot in both binding tables: "CustomCall_WishingWellTapped"
// is the third entry and uses slot 2. The size is written out, so a new name needs the 46 raised
// with it. A size larger than the list would leave empty names at the end, and an empty lookup
// would then match one of them.
constexpr std::array<std::string_view, 46> kCustomTapCallNames{
    "CustomCall_NeighborHealerActivate",
    "CustomCall_MonsterHomeTapped",
    "CustomCall_WishingWellTapped",
    "CustomCall_OnTapVavuShip",
    "CustomCall_OnTapFeatureBeacon",
    "CustomCall_OnTapDensCastle",
    "CustomCall_EmblemTapped",
    "CustomCall_EventCurrencyTapped",
    "CustomCall_OnDailyStreakPlinthTapped",
    "CustomCall_FlyByShop_SetOffer_Tapped",
    "CustomCall_FlyByShop_ItemsOffer_Tapped",
    "CustomCall_FlyByShop_IAPOffer_Tapped",
    "CustomCall_OnBoonPlinthTapped",
    "CustomCall_SparkTapped",
    "CustomCall_OnDailyChestPlinthTapped",
    "CustomCall_StoneTapped",
    "CustomCall_PremiumTapped",
    "CustomCall_PointsTapped",
    "CustomCall_EnergyTapped",
    "CustomCall_TomeTipTapped",
    "CustomCall_FogAreaTapped_CloudDungeon",
    "CustomCall_KeyTapped_CloudDungeon",
    "CustomCall_FogAreaTapped",
    "CustomCall_EggNestTapped",
    "CustomCall_StarterPackGoldChestOpen",
    "CustomCall_OnTapAlarmBonus",
    "CustomCall_StarterPackDialogOpen",
    "CustomCall_TimedBundleDialogOpen",
    "CustomCall_ProgressionDupeDialogOpen",
    "CustomCall_ProgressionDupePurchasedTap",
    "CustomCall_ScorePuzzle_Generator",
    "Drop_Loot_CustomLootOnly",
    "CustomCall_TapMonument",
    "CustomCall_TapRAMShip",
    "CustomCall_TapTemporaryObject",
    "CustomCall_DirectUpgrade",
    "CustomCall_JeweledEggTapped",
    "CustomCall_SeasonEggTapped",
    "CustomCall_DragonShrineEggTapped",
    "CustomCall_MysteryEggTapped",
    "CustomCall_ShakeCamera",
    "CustomCall_DragonHouseItem",
    "CustomCall_OpenDenChest",
    "CustomCall_ArcaneOrbTapped",
    "CustomCall_ArcaneChestTapped",
    "CustomCall_InactiveGuardianPortalTapped",
};

using CustomTapCallSlots = std::array<OnTapBehaviorDefinition::CustomTapCall, kCustomTapCallNames.size()>;

// The tap component's own operations (bound when the program starts) and the bindings in force.
CustomTapCallSlots& BuiltInCustomTapCalls() {
  // Built on the first call with every slot null, so code that registers during static
  // initialization does not depend on the order in which source files are initialized.
  static CustomTapCallSlots s_builtIn{};
  return s_builtIn;
}

CustomTapCallSlots& CustomTapCalls() {
  // The built-in table is copied once, on first use. A built-in registered after that does not
  // reach this copy by itself, which is why RegisterBuiltInCustomTapCall writes to both tables.
  static CustomTapCallSlots s_calls = BuiltInCustomTapCalls();
  return s_calls;
}

std::optional<std::size_t> CustomTapIndex(std::string_view name) {
  for (std::size_t i = 0; i < kCustomTapCallNames.size(); ++i) {
    if (kCustomTapCallNames[i] == name) return i;
  }
  return std::nullopt;
}

// Asks for a filled cell, while Has below only asks that the row has the column. Both treat a
// negative index as a field the sheet does not offer.
bool Set(const ExcelRowData& row, std::int32_t column) {
  return column >= 0 && row.HasValue(column);
}

bool Has(const ExcelRowData& row, std::int32_t column) {
  return column >= 0 && row.HasColumn(column);
}

std::string Text(const ExcelRowData& row, std::int32_t column) {
  const ExcelCellData* cell = row.Item(column);
  return cell != nullptr ? cell->Data : std::string();
}

// An empty result means that no range was given, which leaves the choice of a default count to the
// reader of the field.
std::optional<RangeI> Range(const ExcelRowData& row, std::int32_t column) {
  if (!Set(row, column)) return std::nullopt;
  return row.Item(column)->RangeI();
}

}  // namespace

// A replaceable hook that ReadRow calls while it reads a row. A new multiplier therefore affects
// only rows read afterwards, and prices already stored stay as they are.
std::function<float()> OnTapBehaviorDefinition::s_chestPriceMultiplier = [] {
  return AshvaleAppConfig::CHEST_PRICE_MULTIPLIER();
};

const OnTapBehaviorDefinition::SheetColumns& OnTapBehaviorDefinition::SheetColumns::ObjectSheet() {
  static const SheetColumns columns = [] {
    SheetColumns c;
    c.Create = Col(Column::On_Tap__Create);
    c.UseLootOrb = Col(Column::On_Tap__Use_Loot_Orb);
    c.CreationCount = Col(Column::On_Tap__Creation_Count);
    c.BonusList = Col(Column::OT__Bonus_List);
    c.BonusLoot = Col(Column::OT__Bonus_Loot);
    c.BonusLootCount = Col(Column::OT__Bonus_Loot_Count);
    c.BonusLoot2 = Col(Column::OT__BL2);
    c.BonusLoot2Chance = Col(Column::OT__BL2_Chance);
    c.BonusLoot2Count = Col(Column::OT__BL2_Count);
    c.Die = Col(Column::On_Tap__Die);
    c.CustomScript = Col(Column::On_Tap__Custom_Script);
    c.Shrink = Col(Column::On_Tap__Shrink);
    c.Particles = Col(Column::On_Tap__Particles);
    c.Audio = Col(Column::On_Tap__Audio);
    c.AutoTap = Col(Column::Auto_Tap_After_Num_Seconds);
    c.Recharge = Col(Column::On_Tap__Recharge_Every_N_Seconds);
    c.GemCost = Col(Column::On_Tap__Gem_Cost);
    return c;
  }();
  return columns;
}

// These are bare column indexes with no enum behind them, so a change to that sheet's column order
// has to be repeated here. Fields not assigned, such as GemCost and AutoTap, keep the defaults of
// SheetColumns.
const OnTapBehaviorDefinition::SheetColumns& OnTapBehaviorDefinition::SheetColumns::DragonSheet() {
  static const SheetColumns columns = [] {
    SheetColumns c;
    c.Create = 34;
    c.UseLootOrb = 35;
    c.CreationCount = 36;
    c.Recharge = 38;
    c.BonusList = 39;
    c.Die = 40;
    c.CustomScript = 41;
    c.Particles = 42;
    c.Audio = 43;
    return c;
  }();
  return columns;
}

// Covers the same nine fields as DragonSheet, each index six higher: Create is 40 instead of 34
// and Audio 49 instead of 43.
const OnTapBehaviorDefinition::SheetColumns& OnTapBehaviorDefinition::SheetColumns::EnemySheet() {
  static const SheetColumns columns = [] {
    SheetColumns c;
    c.Create = 40;
    c.UseLootOrb = 41;
    c.CreationCount = 42;
    c.Recharge = 44;
    c.BonusList = 45;
    c.Die = 46;
    c.CustomScript = 47;
    c.Particles = 48;
    c.Audio = 49;
    return c;
  }();
  return columns;
}

OnTapBehaviorDefinition::OnTapBehaviorDefinition(const ExcelRowData& row, const MatchObjectDefinition& owner) {
  ReadRow(row, owner, SheetColumns::ObjectSheet());
}

OnTapBehaviorDefinition::OnTapBehaviorDefinition(const ExcelRowData& row, const MatchObjectDefinition& owner,
                                                 const SheetColumns& columns) {
  ReadRow(row, owner, columns);
}

void OnTapBehaviorDefinition::ReadRow(const ExcelRowData& row, const MatchObjectDefinition& owner,
                                      const SheetColumns& c) {
  // The creation count and the loot orb flag belong to the created item, so both are ignored when
  // the Create cell is empty.
  if (Set(row, c.Create)) {
    _createOnTapRef = Text(row, c.Create);
    CreationCount_Range = Range(row, c.CreationCount);
    if (c.UseLootOrb >= 0) {
      const ExcelCellData* cell = row.Item(c.UseLootOrb);
      UseLootOrb = cell != nullptr && cell->Bool();
    }
  }
  if (Set(row, c.BonusList)) BonusLootList = TapLootLists::Find(Text(row, c.BonusList));
  if (Set(row, c.BonusLoot)) {
    _bonusLootRef = Text(row, c.BonusLoot);
    BonusLootCount_Range = Range(row, c.BonusLootCount);
  }
  if (Set(row, c.BonusLoot2)) {
    _bonusLoot_2Ref = Text(row, c.BonusLoot2);
    BonusLoot_2_CountRange = Range(row, c.BonusLoot2Count);
    // An empty chance cell means the second bonus has a chance of 1.
    BonusLoot_2_Chance = Set(row, c.BonusLoot2Chance) ? row.Item(c.BonusLoot2Chance)->Float() : 1.0f;
  }
  // There is no test for a filled cell here: once the sheet has the column, a missing cell sets
  // the flag to false.
  if (c.Die >= 0) {
    const ExcelCellData* cell = row.Item(c.Die);
    DieOnTap = cell != nullptr && cell->Bool();
  }
  if (Set(row, c.CustomScript)) {
    CustomTapFunctionName = Text(row, c.CustomScript);
    // The function bound at this moment is stored, and a later registration does not by itself
    // update it. A name that is unknown or has no function yet gives null, while the name is kept
    // in CustomTapFunctionName.
    Event_CustomTapFunction = FindCustomTapCall(CustomTapFunctionName);
  }
  if (Has(row, c.Shrink)) ShrinkOnTap = row.Item(c.Shrink)->Bool();
  if (Set(row, c.Particles)) _onTapParticlesRef = Text(row, c.Particles);
  if (Set(row, c.Audio)) _audioClipRef = Text(row, c.Audio);
  if (Set(row, c.AutoTap)) {
    Has_AutoTap = true;
    AutoTap_Seconds = row.Item(c.AutoTap)->Float();
  }
  if (Set(row, c.Recharge)) {
    OnTapRechargeEveryNSeconds = row.Item(c.Recharge)->Float();
    // A filled cell of 0 stores 0 seconds and leaves recharging off.
    RechargesTaps = OnTapRechargeEveryNSeconds > 0.0f;
  }
  if (Has(row, c.GemCost)) {
    OnTapGemCost = row.Item(c.GemCost)->Int32();
    // The owner's categories decide whether the price is scaled, so they have to be in place
    // before this constructor runs. The product is rounded down: a cost of 25 with a multiplier of
    // 0.5 gives 12.5 and is stored as 12. A multiplier of 0 or less leaves the sheet's cost
    // unchanged, and an empty hook counts as 1.
    if (OnTapGemCost > 0 && (owner.HasCategory(CategoryID::EggChests) || owner.HasCategory(CategoryID::NestVaults))) {
      const float multiplier = s_chestPriceMultiplier ? s_chestPriceMultiplier() : 1.0f;
      if (multiplier > 0.0f) {
        OnTapGemCost = static_cast<std::int32_t>(std::floor(multiplier * static_cast<float>(OnTapGemCost)));
      }
    }
  }
}

std::shared_ptr<OnTapBehaviorDefinition> OnTapBehaviorDefinition::BuildFromObjectSheet(const ExcelRowData& row,
                                                                                       MatchObjectDefinition& owner) {
  return std::make_shared<OnTapBehaviorDefinition>(row, owner);
}

// Has to run before the object rows are read if their tap behaviors are to be built through this
// hook.
void OnTapBehaviorDefinition::InstallSheetBuilder() {
  MatchObjectDefinition::s_buildTapBehavior = &OnTapBehaviorDefinition::BuildFromObjectSheet;
}

// ---------------------------------------------------------------------------------------------
// What a tap can create

std::vector<std::string> OnTapBehaviorDefinition::ScrapePrefabNames() const {
  std::vector<std::string> result;
  // Names are collected from the bonus list first, then from the create table and the two bonus
  // tables. Nothing is rolled and repeats are not removed, so a name found in two sources appears
  // twice.
  if (BonusLootList) AddLootPrefabNameList(*BonusLootList, result);
  for (const auto& table : {CreateOnTap(), BonusLoot(), BonusLoot_2()}) {
    if (table) AddLootPrefabNameTable(*table, result, 1.0f);
  }
  return result;
}

void OnTapBehaviorDefinition::AddLootPrefabNameList(const TapLootList& list, std::vector<std::string>& result) {
  // The count is ignored: an entry with a count of 3 still adds its name once.
  for (const auto& [item, count] : list) result.push_back(item);
}

void OnTapBehaviorDefinition::AddLootPrefabNameTable(std::string_view table, std::vector<std::string>& result,
                                                     float /*baseProbability*/) {
  // The strings are moved out of the returned container, so LootTablePrefabNames must hand back
  // one that may be emptied, not a shared cache.
  for (std::string& name : TapLootLists::LootTablePrefabNames(table)) result.push_back(std::move(name));
}

// ---------------------------------------------------------------------------------------------
// Custom tap operations

std::span<const std::string_view> OnTapBehaviorDefinition::CustomTapCallNames() {
  // The span points at a constant with static lifetime, so callers may keep it.
  return kCustomTapCallNames;
}

// Replaces the binding in force and leaves the built-in one alone, so ClearCustomTapCalls can undo
// it. A name outside the list or a null call is refused with false and changes nothing.
bool OnTapBehaviorDefinition::RegisterCustomTapCall(std::string_view name, CustomTapCall call) {
  const auto index = CustomTapIndex(name);
  if (!index || call == nullptr) return false;
  CustomTapCalls()[*index] = call;
  return true;
}

// Null has two meanings here: the name is not in the list, or it is listed but nothing is bound to
// it.
OnTapBehaviorDefinition::CustomTapCall OnTapBehaviorDefinition::FindCustomTapCall(std::string_view name) {
  const auto index = CustomTapIndex(name);
  return index ? CustomTapCalls()[*index] : nullptr;
}

// Also overwrites a replacement that RegisterCustomTapCall made earlier for the same name.
bool OnTapBehaviorDefinition::RegisterBuiltInCustomTapCall(std::string_view name, CustomTapCall call) {
  const auto index = CustomTapIndex(name);
  if (!index || call == nullptr) return false;
  BuiltInCustomTapCalls()[*index] = call;
  CustomTapCalls()[*index] = call;
  return true;
}

// Slots without a built-in function become null again, even if a custom call was registered for
// them.
void OnTapBehaviorDefinition::ClearCustomTapCalls() {
  CustomTapCalls() = BuiltInCustomTapCalls();
}

}  // namespace ashvale
