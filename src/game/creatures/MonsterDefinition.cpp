/*
 * Reads the dragon sheet into definitions, row by row, and answers questions about type names and
 * breeds. Loading runs from the sheet asset through the shared row loader to LoadDefinition, which
 * goes through the cells in an order that matters: later steps use the prefab name, the full
 * names, the chain key and the tap behaviour set by earlier ones. Many optional cells touch their
 * member only when they are filled. After loading, the headline text depends on MonsterType and
 * the breed on the chain key.
 */
#include "game/creatures/MonsterDefinition.h"

#include <array>
#include <memory>
#include <utility>

#include "assets/PrefabDB.h"
#include "board/data/CustomCallTable.h"
#include "board/data/DiscoveryChain.h"
#include "board/data/EnhancedChestValueAB.h"
#include "board/data/MatchDataSettings.h"
#include "board/data/OnTapBehaviorDefinition.h"
#include "board/data/SpawnBehaviorDefinition.h"
#include "core/ExcelRowData.h"
#include "core/ExcelRowReader.h"
#include "core/ExcelTextDataObject.h"
#include "game/creatures/ProjectileDefinition.h"
#include "platform/engine/EngineLog.h"

namespace ashvale {
namespace {

// The dragon sheet's columns by position.
enum Column : std::int32_t {
  // The numbers are positions in the row, so a column inserted in the sheet shifts all those after
  // it. The gaps, such as 5 and 16, are positions this enum gives no name.
  Chain_Order = 0,
  Prediscovered = 1,
  ItemLevel = 2,
  Prefab = 3,
  Dragon_Type = 4,
  Visible_Level = 6,
  Dragon_Power = 7,
  Work_Capacity = 8,
  Rarity = 9,
  Saves = 10,
  Can_Drag = 11,
  Can_Select = 12,
  Hide_Selection_Info_and_Highlight = 13,
  Can_Spawn_Directly = 14,
  Sort_Order = 15,
  Force_Home = 17,
  Bring_Home_Cost = 18,
  Creation_Score = 19,
  Sell_Value = 20,
  Disc_Reward_Level = 21,
  Confirm_Sell = 22,
  Stop_Sell_if_Last_of_Category = 23,
  Strength = 24,
  Chain_Bonus_Loot_Drop = 25,
  SFX_Unique_Appear = 26,
  On_Created_Custom_Function = 27,
  On_Created_Dialog_ID = 28,
  On_Destroyed_Custom_Function = 29,
  Destroyed_SFX = 30,
  HP = 31,
  Projectile_Basic_Attack = 32,
  On_Tap_Create = 34,
  On_Tap_Num_Taps = 37,
  On_Tap_Die = 40,
  On_Tap_Custom_Script = 41,
  On_Tap_Particles = 42,
  On_Tap_Audio = 43,
  On_Selected_Game_Tip = 44,
  Attack_Initiation_Range = 52,
  Attack_Distance_Range = 53,
  Walk_Speed = 54,
  Carry_Speed = 55,
  Harvests = 56,
  Harvest_Speed_Multiplier = 57,
  Build_Speed_Multiplier = 58,
  Categories = 59,
  VideoBooth_Enabled = 60,
  VideoBooth_Ugui_Vfx_Prefab = 61,
  Key_Name = 62,
  Key_Name_Plural = 63,
  Key_Chain = 64,
  Key_Name_Short = 65,
  Key_Name_Short_Plural = 66,
};

// The size must match the list: an entry too many fails to compile, and one too few leaves a
// value-initialised entry at the end.
constexpr std::array<EnumMember<MonsterTypeID>, 16> kMonsterTypes{{
    {"NONE", MonsterTypeID::NONE},
    {"RANDOM", MonsterTypeID::RANDOM},
    {"Normal", MonsterTypeID::Normal},
    {"Harvester", MonsterTypeID::Harvester},
    {"Builder", MonsterTypeID::Builder},
    {"Zoomer", MonsterTypeID::Zoomer},
    {"Defender", MonsterTypeID::Defender},
    {"Worker", MonsterTypeID::Worker},
    {"Trophy", MonsterTypeID::Trophy},
    {"Miner", MonsterTypeID::Miner},
    {"Attacker", MonsterTypeID::Attacker},
    {"Matcher", MonsterTypeID::Matcher},
    {"Bomber", MonsterTypeID::Bomber},
    {"Alchemist", MonsterTypeID::Alchemist},
    {"Healer", MonsterTypeID::Healer},
    {"TreasureHunter", MonsterTypeID::TreasureHunter},
}};

// A column the row lacks is logged by the row's indexer and reads as empty.
using RowReader = ExcelRowReader<Column, MissingColumn::Logged>;

}  // namespace

// The parameter only selects the overload by its type; its value is ignored. The span points into
// a constant table with static lifetime, so it can be kept.
std::span<const EnumMember<MonsterTypeID>> EnumMembers(MonsterTypeID) {
  return kMonsterTypes;
}

MonsterDefinition::MonsterDefinition() {
  // LoadDefinition sets these three again; setting them here covers a definition that no row has
  // been read into.
  Type = MatchObjectDefinitionTypeID::Monster;
  RequiresCellPlacement = false;
  ImmuneToDeathComponent = true;
}

MatchDataLoadResult MonsterDefinition::LoadAllMonsterDefinitions(std::shared_ptr<const MatchDataContext> context) {
  const auto sheet = PrefabDB::GetAsset<ExcelTextDataObject>(k_MonsterDataResourceFileName);
  if (!sheet)
    return MatchDataLoadResult::Missing("The data sheet " + std::string(k_MonsterDataResourceFileName) + " is missing");
  // The local sheet holds on to the asset until the load returns, so the raw pointer stays valid
  // throughout.
  return LoadAllMonsterDefinitions(sheet.get(), std::move(context));
}

MatchDataLoadResult MonsterDefinition::LoadAllMonsterDefinitions(ExcelTextDataObject* sheet,
                                                                 std::shared_ptr<const MatchDataContext> context) {
  if (sheet == nullptr) return MatchDataLoadResult::Missing("No dragon sheet to load");
  return LoadRowsAs<MonsterDefinition>(*sheet, Column::Prefab, context);
}

void MonsterDefinition::LoadDefinition(const ExcelRowData& row) {
  const RowReader r(row);
  const MatchDataSettings& settings = Data().settings;

  // 1. Identity and the values every row has.
  PrefabName = r.Text(Column::Prefab);
  // Column:: is needed where a member has the same name, as ItemLevel does: inside a method the
  // bare name would mean the member.
  ItemLevel = r.Int(Column::ItemLevel);
  Draggable = r.Bool(Can_Drag);
  Selectable = r.Bool(Can_Select);
  MatchObjectDefinition::Strength = r.Float(Column::Strength);
  MatchObjectDefinition::Saves = r.Bool(Column::Saves);
  VisibleLevel = r.Int(Visible_Level);
  Selected_GameTip = r.Text(On_Selected_Game_Tip);
  CollectionBookSortOrder = r.Int(Sort_Order);
  DragonPower = r.Int(Dragon_Power);
  m_locKey_Name = r.Text(Key_Name);
  m_locKey_NamePlural = r.Text(Key_Name_Plural);

  // 2. Short names only when the localisation knows them.
  const std::string shortTerm = r.Text(Key_Name_Short);
  // A term the localisation lacks falls back to the full name, which is why both full names are
  // read first.
  m_locKey_NameShort = settings.HasTerm(shortTerm) ? shortTerm : m_locKey_Name;
  const std::string shortPluralTerm = r.Text(Key_Name_Short_Plural);
  m_locKey_NameShortPlural = settings.HasTerm(shortPluralTerm) ? shortPluralTerm : m_locKey_NamePlural;

  // 3. The chain.
  if (r.Has(Key_Chain)) m_locKey_Chain = r.Text(Key_Chain);
  HasChain = !m_locKey_Chain.empty();
  if (HasChain) {
    EnglishChainName = settings.GetEnglish(m_locKey_Chain);
    ChainPosition = r.Int(Chain_Order);
    // shared_from_this needs the definition to be owned by a std::shared_ptr already, or it
    // throws. The position is set before, so the chain gets an entry whose place is known. Rows
    // without a chain never reach the Prediscovered test.
    ChainObj = DiscoveryChain::AddToChain(shared_from_this(), k_MonsterDataResourceFileName);
    if (r.Bool(Prediscovered)) SetDiscoveryState(DiscoveryItemStateID::Discovered);
  }

  // 4. Dialog, selection, score, taking home, categories, direct spawning.
  if (r.Has(On_Created_Dialog_ID)) OnCreatedDialogID = r.Text(On_Created_Dialog_ID);
  HideInfoAndHighlight = r.Bool(Hide_Selection_Info_and_Highlight);
  // Dragging overrides the sheet: a row with Can_Drag true and Can_Select false still ends up
  // selectable.
  if (Draggable) Selectable = true;
  CreationScore = r.Int(Creation_Score);
  if (r.Set(Bring_Home_Cost)) {
    TakeHomeCost = r.Int(Bring_Home_Cost);
    // A cost of 0 still allows taking the dragon home; -1 or any other negative cost forbids it.
    // Force_Home counts only in a row with a cost.
    CanTakeHome = TakeHomeCost >= 0;
    ForceIntoTakeHomeList = r.Bool(Force_Home);
  }
  if (r.Set(Column::Categories)) {
    if (const auto list = r.Cell(Column::Categories)->StringArray()) ParseCategories(*list);
  }
  if (r.Has(Can_Spawn_Directly)) CanSpawnDirectly = r.Bool(Can_Spawn_Directly);

  // 5. Tap behaviour and tap count.
  TapBehavior = nullptr;
  // One filled column is enough. The tap definition is built from the whole row, so the loop stops
  // after the first hit; with none filled, TapBehavior stays null.
  for (const Column column : {On_Tap_Create, On_Tap_Die, On_Tap_Custom_Script, On_Tap_Particles, On_Tap_Audio}) {
    if (!r.Set(column)) continue;
    TapBehavior =
        std::make_shared<OnTapBehaviorDefinition>(row, *this, OnTapBehaviorDefinition::SheetColumns::DragonSheet());
    break;
  }
  LoadDefinition_NumTaps(row, On_Tap_Num_Taps);
  // A dragon whose row names a spawn table drops items near itself.
  SpawnDefinition = SpawnBehaviorDefinition::LoadDefinition_Monster(row);

  // 6. Rarity, rewards, selling, sounds, hooks, hit points, attack.
  if (r.Set(Column::Rarity))
    MatchObjectDefinition::Rarity = ashvale::Rarity::Rarities()[ParseRarityID(r.Text(Column::Rarity))];
  if (r.Set(Disc_Reward_Level)) DiscoveryRewardLevel = r.Int(Disc_Reward_Level);
  // The confirmation and last-of-category settings are read only for a row with a sell value.
  if (r.Set(Sell_Value)) {
    SellValue = r.Int(Sell_Value);
    m_eventBaseSellValue = 0;
    ConfirmSell = r.Bool(Confirm_Sell);
    if (r.Set(Stop_Sell_if_Last_of_Category)) {
      PreventSellIfLastInThisCategory = r.Cell(Stop_Sell_if_Last_of_Category)->Enum<CategoryID>();
    }
  }
  if (r.Set(SFX_Unique_Appear)) _sfxUniqueAppearByMatchingRef = r.Text(SFX_Unique_Appear);
  if (r.Set(On_Created_Custom_Function)) {
    Event_CreatedFunction = CustomCallTable::FindObjectCall(r.Text(On_Created_Custom_Function));
  }
  if (r.Set(On_Destroyed_Custom_Function)) {
    Event_DestroyedFunction = CustomCallTable::FindDestroyedCall(r.Text(On_Destroyed_Custom_Function));
  }
  if (r.Set(Chain_Bonus_Loot_Drop)) _chainBonusLootTableRef = r.Text(Chain_Bonus_Loot_Drop);
  if (r.Set(Column::HP)) {
    StartingHP = r.Int(Column::HP);
    // Keeps the highest hit points met so far: after 100, a row with 80 leaves it at 100.
    if (StartingHP > s_maxStartingHPFound) s_maxStartingHPFound = StartingHP;
  }
  if (r.Set(Destroyed_SFX)) _sfxDestroyedRef = r.Text(Destroyed_SFX);
  if (r.Set(Projectile_Basic_Attack))
    ProjectileDef_BasicAttack = ProjectileDefinition::TryGetDef(r.Text(Projectile_Basic_Attack));
  if (r.Has(Attack_Initiation_Range)) AttackInitiationRange = r.Float(Attack_Initiation_Range);
  if (r.Has(Attack_Distance_Range)) {
    // A cell that doesn't parse as a range leaves the earlier value in place.
    if (const auto range = r.Cell(Attack_Distance_Range)->RangeF()) AttackDistanceRange = *range;
  }

  // 7. The recipe whose input is this template, then the chest experiment.
  MatchRecipe = nullptr;
  // Without a recipe table MatchRecipe stays null. The ashvale:: prefix reaches the type, since
  // the bare name means this definition's member.
  if (ashvale::MatchRecipe::MatchRecipes) MatchRecipe = (*ashvale::MatchRecipe::MatchRecipes)[PrefabName];
  // Has to follow the tap step, and receives null for a row without tap behaviour.
  EnhancedChestValueAB::TryToEnhanceLootFor(*this, TapBehavior.get());

  // 8. What makes it a dragon.
  Type = MatchObjectDefinitionTypeID::Monster;
  Harvests = r.Bool(Column::Harvests);
  // An empty or non-positive multiplier would divide harvest times by zero; it keeps 1.
  const float harvestMultiplier = r.Float(Harvest_Speed_Multiplier);
  _harvestSpeedMultiplier = harvestMultiplier > 0.0f ? harvestMultiplier : 1.0f;
  _walkSpeed = r.Float(Walk_Speed);
  // The fast speed has no column here; it is derived, so the walk speed has to be read first.
  _fastSpeed = k_fastSpeedMultiplierOnWalkSpeed * _walkSpeed;
  _carrySpeed = r.Float(Carry_Speed);
  MonsterType = r.Set(Dragon_Type) ? r.Cell(Dragon_Type)->Enum<MonsterTypeID>() : MonsterTypeID::NONE;
  WorkCapacity = r.Int(Work_Capacity);
  if (r.Set(Build_Speed_Multiplier)) _buildSpeedMultiplier = r.Float(Build_Speed_Multiplier);
  RequiresCellPlacement = false;
  ImmuneToDeathComponent = true;
  if (r.Has(VideoBooth_Enabled)) VideoBoothEnabled = r.Bool(VideoBooth_Enabled);
  if (r.Has(VideoBooth_Ugui_Vfx_Prefab)) VideoBoothUguiVfxPrefabName = r.Text(VideoBooth_Ugui_Vfx_Prefab);
}

std::string MonsterDefinition::InfoPanelHeadlineText() const {
  const std::string headline = MatchObjectDefinition::InfoPanelHeadlineText();
  // A Normal dragon shows the bare headline, while a Harvester, for example, gets its localised
  // type name after it.
  if (MonsterType == MonsterTypeID::Normal) return headline;
  return headline + " " + GetMonsterTypeLocalizedString();
}

std::string MonsterDefinition::GetMonsterTypeLocalizedString() const {
  std::string_view term;
  switch (MonsterType) {
    case MonsterTypeID::Harvester:
      term = "Script/DragonType_Harvester";
      break;
    case MonsterTypeID::Builder:
      term = "Script/DragonType_Builder";
      break;
    case MonsterTypeID::Zoomer:
      term = "Script/DragonType_Zoomer";
      break;
    case MonsterTypeID::Defender:
      term = "Script/DragonType_Defender";
      break;
    case MonsterTypeID::Worker:
      term = "Script/DragonType_Worker";
      break;
    case MonsterTypeID::Trophy:
      term = "Script/DragonType_Trophy";
      break;
    default:
      // Types without a term of their own, such as Miner or NONE, have no text to show.
      return {};
  }
  return Data().settings.Localize(term);
}

const DragonBreed& MonsterDefinition::Breed() const {
  const auto& table = DragonBreedTable::ChainIdToBreed;
  // Three cases end in the default breed and a logged error: no chain key, no table, and a key the
  // table lacks. The result is a reference to the table's entry or to _defaultBreed, so a caller
  // that keeps it depends on that object staying alive.
  if (!m_locKey_Chain.empty() && table) {
    if (const auto found = table->find(m_locKey_Chain); found != table->end()) return found->second;
  }
  platform::EngineLog::LogError(std::string(k_breedLookupError) + PrefabName);
  return _defaultBreed;
}

}  // namespace ashvale
