// Reading the object sheet: each row becomes a definition with its tap and spawn behaviours, its
// place in a merge chain and the chest A/B hook, kept in the tables by template name and category.

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <limits>
#include <utility>

#include "assets/PrefabDB.h"
#include "board/data/DiscoveryChain.h"
#include "board/data/EnhancedChestValueAB.h"
#include "board/data/MatchDataContext.h"
#include "board/data/MatchObjectDefinition.h"
#include "board/data/OnTapBehaviorDefinition.h"
#include "board/data/SheetOverrideData.h"
#include "board/data/SpawnBehaviorDefinition.h"
#include "core/DebugSwitches.h"
#include "core/ErrorReporting.h"
#include "core/ExcelRowReader.h"
#include "core/ExcelTextDataObject.h"
#include "core/GlobalsSceneUtils.h"
#include "core/SheetTextUtils.h"
#include "core/TextFormat.h"
#include "economy/LootTable.h"
#include "platform/engine/EngineLog.h"
namespace ashvale {
namespace {

using Column = _Data_Object_Definitions;

constexpr std::int32_t Col(Column column) {
  return static_cast<std::int32_t>(column);
}

// Uses the column's numeric value as its index in the member list, so the enum values must run
// from 0 without gaps and in the list's order.
std::string_view ColumnName(Column column) {
  return EnumMembers(Column{})[static_cast<std::size_t>(Col(column))].name;
}

// The match is exact, including upper and lower case. Unknown text gives the value-initialised
// CurrencyID, the same value the CurrencyTypeStored field starts with.
CurrencyID ParseCurrencyID(std::string_view text) {
  static constexpr std::pair<std::string_view, CurrencyID> kNames[] = {
      {"Emblems", CurrencyID::Emblems},
      {"Stone", CurrencyID::Stone},
      {"Premium", CurrencyID::Premium},
      {"Energy", CurrencyID::Energy},
      {"Life", CurrencyID::Life},
      {"Booster_Shovel", CurrencyID::Booster_Shovel},
      {"Booster_Bomb", CurrencyID::Booster_Bomb},
      {"Booster_Swapper", CurrencyID::Booster_Swapper},
      {"Rewarded", CurrencyID::Rewarded},
      {"Dust", CurrencyID::Dust},
      {"DragonMission_Energy", CurrencyID::DragonMission_Energy},
      {"TreasureTower_Token", CurrencyID::TreasureTower_Token},
  };
  for (const auto& [name, id] : kNames) {
    if (name == text) return id;
  }
  return CurrencyID{};
}

// A column the row lacks is logged by the row's indexer and reads as empty.
using RowReader = ExcelRowReader<Column, MissingColumn::Logged>;

}  // namespace

UberDictionary<std::string, std::shared_ptr<MatchObjectDefinition>> MatchObjectDefinition::Definitions{
    "Definitions", "MatchObjectDefinition.cpp"};
UberDictionary<std::string, std::vector<std::shared_ptr<MatchObjectDefinition>>> MatchObjectDefinition::CategoryObjects{
    "CategoryObjects", "MatchObjectDefinition.cpp"};
std::vector<std::string> MatchObjectDefinition::TapArrow_EverTappedList;
// Running maximum over the rows loaded so far, raised by LoadDefinition. It starts at 1, so a row
// with 1 HP or less does not change it.
std::int32_t MatchObjectDefinition::s_maxStartingHPFound = 1;
// Both builders start with the standard loaders and can be replaced or emptied before the sheet
// loads; LoadDefinition tests them before each call, since calling an empty std::function throws.
MatchObjectDefinition::TapBehaviorBuilder MatchObjectDefinition::s_buildTapBehavior =
    &OnTapBehaviorDefinition::BuildFromObjectSheet;
MatchObjectDefinition::SpawnBehaviorBuilder MatchObjectDefinition::s_buildSpawnBehavior =
    &SpawnBehaviorDefinition::LoadDefinition_Object;

MatchDataLoadResult MatchObjectDefinition::LoadAllMatchObjectDefinitions(
    std::shared_ptr<const MatchDataContext> context) {
  // The local shared pointer keeps the sheet alive during the load, because the other overload
  // receives only a raw pointer.
  const auto sheet = PrefabDB::GetAsset<ExcelTextDataObject>(k_DataResourceFileName);
  if (!sheet)
    return MatchDataLoadResult::Missing("The data sheet " + std::string(k_DataResourceFileName) + " is missing");
  // The override text is copied out of the context's settings first, because the context itself is
  // moved away in the next statement.
  const std::string overrideJson = MatchDataContext::Or(context).settings.MATCH_OBJECT_DEFINITION_OVERRIDE();
  return LoadAllMatchObjectDefinitions(sheet.get(), overrideJson, std::move(context));
}

MatchDataLoadResult MatchObjectDefinition::LoadAllMatchObjectDefinitions(
    ExcelTextDataObject* sheet, std::string_view overrideJson, std::shared_ptr<const MatchDataContext> context) {
  if (sheet == nullptr) return MatchDataLoadResult::Missing("No object sheet to load");
  MatchDataLoadResult result;
  const std::string sheetName = sheet->Name.empty() ? std::string(k_DataResourceFileName) : sheet->Name;
  const auto overrides = SheetOverrideData::LoadOverrideData<_Data_Object_Definitions>(overrideJson);
  // The rows are taken by mutable reference because overrides are applied to the sheet's own cells
  // before parsing. Nothing is cleared first: a reload needs ClearAllDefinitions beforehand, or
  // the category lists keep the old definitions beside the new ones.
  for (ExcelRowData& row : sheet->Rows) {
    if (!row.HasValue(Col(Column::Prefab))) {
      ++result.rowsSkipped;
      continue;
    }
    // The key is copied, not referenced, because applying the overrides can change the very cell
    // it comes from. Overrides are therefore looked up by the template name the sheet had
    // originally.
    const std::string key = row.Data[static_cast<std::size_t>(Col(Column::Prefab))].Data;
    SheetOverrideData::ApplyOverrideData(overrides ? &*overrides : nullptr, key, row);
    // An override may have emptied the key itself.
    if (!row.HasValue(Col(Column::Prefab))) {
      ++result.rowsSkipped;
      continue;
    }
    // The definition must be owned by a shared_ptr before LoadDefinition runs, since that calls
    // shared_from_this. The context must also be set first, because parsing reads settings from
    // it. Registration comes last, as its key, PrefabName, is filled by the parsing.
    auto definition = std::make_shared<MatchObjectDefinition>();
    definition->SetContext(context);
    definition->LoadDefinition(row, sheetName);
    AddDefinitionToDictionary(definition);
    ++result.rowsLoaded;
  }
  return result;
}

// Fills the fields in numbered steps whose order matters: the name is read first because size
// reports and the recipe lookup use it, the categories come before the tap count, and the tap
// behaviour comes before the chest hook that receives it. Guarded reads leave the member's default
// in place when the row gives no value. The object must already be held by a shared_ptr, or
// shared_from_this throws.
void MatchObjectDefinition::LoadDefinition(const ExcelRowData& row, std::string_view sheetName) {
  const RowReader r(row);
  const MatchDataSettings& settings = Data().settings;
  // Reports a refused size and returns, so one bad cell does not stop the row or the sheet.
  const auto reportSize = [&](Column column, std::int32_t value) {
    const std::string sheet(sheetName);
    ErrorReporting::RecordException(
        "SheetDataError",
        "Sheet '" + sheet + "' definition [" + PrefabName + "] " + std::string(ColumnName(column)) + ": " +
            std::to_string(value) + " cells is outside 1 to " + std::to_string(k_maxTilesPerSide) +
            "; the size stays 1",
        ErrorKeys{{"sheet", sheet}, {"row", PrefabName}, {"column", std::string(ColumnName(column))}});
  };

  // 1. Identity and the values every row has.
  PrefabName = r.Text(Column::Prefab);
  ItemLevel = r.Int(Column::iLvl);
  Draggable = r.Bool(Column::Can_Drag);
  Selectable = r.Bool(Column::Can_Select);
  Strength = r.Float(Column::Strength);
  Saves = r.Bool(Column::Saves);
  VisibleLevel = r.Int(Column::Visible_Level);
  Selected_GameTip = r.Text(Column::On_Selected__Game_Tip);
  CollectionBookSortOrder = r.Int(Column::Sort_Order);
  DragonPower = r.Int(Column::Dragon_Power);
  MoodPoints = r.Int(Column::Mood_Points);
  if (r.Has(Column::Tap_Confirm_)) ConfirmOnTap = r.Bool(Column::Tap_Confirm_);

  // 2. Text terms; a short term the localisation lacks falls back to the full one.
  m_locKey_Name = r.Text(Column::Key___Name);
  m_locKey_NamePlural = r.Text(Column::Key___Name___Plural);
  const std::string shortTerm = r.Text(Column::Key___Name_Short);
  m_locKey_NameShort = settings.HasTerm(shortTerm) ? shortTerm : m_locKey_Name;
  const std::string shortPluralTerm = r.Text(Column::Key___Name_Short_Plural);
  // The full plural term may be empty as well; NameShortPlural then shows the full name.
  m_locKey_NameShortPlural = settings.HasTerm(shortPluralTerm) ? shortPluralTerm : m_locKey_NamePlural;
  if (r.Has(Column::Key___Desc)) m_locKey_Description = r.Text(Column::Key___Desc);
  if (r.Has(Column::Key___Chain)) m_locKey_Chain = r.Text(Column::Key___Chain);
  if (r.Has(Column::Key___Action)) m_locKey_Action = r.Text(Column::Key___Action);
  if (r.Has(Column::Key___Text2)) m_locKey_Text2 = r.Text(Column::Key___Text2);
  if (r.Has(Column::Key___Display_Category)) m_locKey_DisplayCategory = r.Text(Column::Key___Display_Category);

  // 3. The merge chain.
  HasChain = !m_locKey_Chain.empty();
  if (HasChain) {
    EnglishChainName = settings.GetEnglish(m_locKey_Chain);
    // The position is stored before AddToChain, which receives the whole definition and so can
    // read it.
    ChainPosition = r.Int(Column::Chain_Order);
    ChainObj = DiscoveryChain::AddToChain(shared_from_this(), sheetName);
    // Going through SetDiscoveryState raises itemDiscovered in the middle of loading. A listener
    // then sees the name and chain, but categories, size and recipe still have their defaults and
    // this object is not yet in Definitions. The flag is read only for rows that have a chain.
    if (r.Bool(Column::Prediscovered_)) SetDiscoveryState(DiscoveryItemStateID::Discovered);
  }

  // 4. Tap arrow, interface kind, creation dialog and the level-egg proxies.
  if (r.Has(Column::Tap_Arrow_)) ShowTapArrowBeforeFirstTap = r.Bool(Column::Tap_Arrow_);
  if (r.Has(Column::UI_)) IsUIKindOfObject = r.Bool(Column::UI_);
  if (r.Has(Column::On_Created__Dialog_ID)) OnCreatedDialogID = r.Text(Column::On_Created__Dialog_ID);
  if (r.Has(Column::Level_Egg_Home_Proxy)) {
    // Scales the minimum power by the setting and rounds halves to even: with a multiplier of 1.5,
    // a cell of 3 gives 4.5 and becomes 4, while 5 gives 7.5 and becomes 8.
    LEVEL_EGG_Proxy_MinDragonPower =
        RoundHalfToEven(r.Float(Column::Egg_Proxy___Min_DP) * settings.LOCKED_CHEST_APPEARANCE_MULTIPLIER());
    LEVEL_EGG_HomeProxy = r.Text(Column::Level_Egg_Home_Proxy);
    LEVEL_EGG_HomeProxy_Tier2 = r.Text(Column::LEHP_T2);
  }

  // 5. Selection: a draggable object is always selectable.
  HideInfoAndHighlight = r.Bool(Column::Hide_Selection_Info_and_Highlight);
  if (Draggable && !Selectable) Selectable = true;

  // 6. Values, categories and size.
  CreationScore = r.Int(Column::Creation_Score);
  if (r.Set(Column::Bring_Home_Cost)) {
    TakeHomeCost = r.Int(Column::Bring_Home_Cost);
    // A cost of 0 still allows taking the object home, and a negative cost forbids it. Without a
    // cost the flag keeps its default, false, and the force column is not read.
    CanTakeHome = TakeHomeCost >= 0;
    ForceIntoTakeHomeList = r.Bool(Column::Force_Home_);
  }
  if (r.Has(Column::Uses_Dynamic_Strength)) UsesDynamicStrength = r.Bool(Column::Uses_Dynamic_Strength);
  if (r.Set(Column::Track_Creation_in_Home_Levels)) {
    TrackCreationInHomeLevels = r.Bool(Column::Track_Creation_in_Home_Levels);
  }
  if (r.Set(Column::Categories)) {
    // A cell that yields no list leaves Categories unset, which HasCategory answers with false.
    if (const auto list = r.Cell(Column::Categories)->StringArray()) ParseCategories(*list);
  }
  if (r.Has(Column::Can_Spawn_Directly)) CanSpawnDirectly = r.Bool(Column::Can_Spawn_Directly);
  if (r.Has(Column::Float_Register_2)) FloatRegister2 = r.Float(Column::Float_Register_2);
  if (r.Has(Column::Float_Register_3)) FloatRegister3 = r.Float(Column::Float_Register_3);
  if (r.Set(Column::Is_Egg)) IsEgg = r.Bool(Column::Is_Egg);
  if (r.Set(Column::Is_Dead)) IsDeadThing = r.Bool(Column::Is_Dead);
  // Width and height are checked separately, each keeping its default of 1 when refused. A row
  // with W 20 and H 2 becomes 1 by 2 tiles with one report for W.
  for (const auto& [column, target] : {std::pair{Column::W, &WidthInTiles}, std::pair{Column::H, &HeightInTiles}}) {
    if (!r.Set(column)) continue;
    const std::int32_t cells = r.Int(column);
    if (cells < 1 || cells > k_maxTilesPerSide) {
      reportSize(column, cells);
    } else {
      *target = cells;
    }
  }

  // 7. Tap behaviour.
  TapBehavior = nullptr;
  // The builder receives this definition partly filled: the values from steps 1 to 6 are there,
  // while the tap count, selling, harvest and recipe fields are not.
  if (RowMakesTapBehavior(row) && s_buildTapBehavior) TapBehavior = s_buildTapBehavior(row, *this);

  // 8. Tap count (the categories are known by now).
  LoadDefinition_NumTaps(row, Col(Column::On_Tap__Num_Taps));

  // 9. Rarity, rewards, selling, sounds, hooks, placement, lifetime, breaking, spawning, harvesting.
  if (r.Set(Column::Rarity)) Rarity = ashvale::Rarity::Rarities()[ParseRarityID(r.Text(Column::Rarity))];
  if (r.Set(Column::Disc_Reward_Level)) DiscoveryRewardLevel = r.Int(Column::Disc_Reward_Level);
  if (r.Set(Column::Win_Proxy)) _winProxyPrefabRef = r.Text(Column::Win_Proxy);
  if (r.Set(Column::Sell_Value)) {
    SellValue = r.Int(Column::Sell_Value);
    // Without an event value the event price becomes 0, not the default -1. GetIsSellable accepts
    // 0 in an event area, so a row with only a sell value of 50 can still be sold there, for
    // nothing. A row with no sell value keeps -1 for both and cannot be sold.
    m_eventBaseSellValue = r.Set(Column::Event_Sell_Value) ? r.Int(Column::Event_Sell_Value) : 0;
    ConfirmSell = r.Bool(Column::Confirm_Sell_);
    if (r.Set(Column::Stop_Sell_if_Last_of_Category)) {
      PreventSellIfLastInThisCategory = r.Cell(Column::Stop_Sell_if_Last_of_Category)->Enum<CategoryID>();
    }
  }
  if (r.Set(Column::SFX_Unique_Appear)) _sfxUniqueAppearByMatchingRef = r.Text(Column::SFX_Unique_Appear);
  if (r.Set(Column::On_Created__Custom_Function)) {
    // The name is resolved to a function pointer once, here, so raising the event later needs no
    // lookup. Rows without a name keep the null pointer.
    Event_CreatedFunction = CustomCallTable::FindObjectCall(r.Text(Column::On_Created__Custom_Function));
  }
  if (r.Set(Column::On_Destroyed__Custom_Function)) {
    Event_DestroyedFunction = CustomCallTable::FindDestroyedCall(r.Text(Column::On_Destroyed__Custom_Function));
  }
  if (r.Set(Column::Adjacent_Tile_Restored_Callback)) {
    Event_AdjacentTileRestored = CustomCallTable::FindObjectCall(r.Text(Column::Adjacent_Tile_Restored_Callback));
  }
  if (r.Set(Column::Chain_Bonus_Loot_Drop)) _chainBonusLootTableRef = r.Text(Column::Chain_Bonus_Loot_Drop);
  if (r.Set(Column::Stores_Currency_Enum)) CurrencyTypeStored = ParseCurrencyID(r.Text(Column::Stores_Currency_Enum));
  // The sheet states the opposite of the field: an off-grid object is one that needs no cell.
  if (r.Set(Column::Off_Grid)) RequiresCellPlacement = !r.Bool(Column::Off_Grid);
  if (r.Has(Column::Allow_Drop_Far_Out_Of_Bounds)) {
    CanDropFarOutOfBounds = r.Bool(Column::Allow_Drop_Far_Out_Of_Bounds);
  }
  if (r.Has(Column::On_Creation__Keep_At_Birth_Point)) {
    KeepAtBirthPoint = r.Bool(Column::On_Creation__Keep_At_Birth_Point);
  }
  if (r.Has(Column::On_Created_by_Other_Object__Spawn_at_Root)) {
    SpawnAtSpawnersRoot = r.Bool(Column::On_Created_by_Other_Object__Spawn_at_Root);
  }
  if (r.Has(Column::Immune_to_Death_Component)) ImmuneToDeathComponent = r.Bool(Column::Immune_to_Death_Component);
  if (r.Set(Column::Can_Steal)) Stealable = r.Bool(Column::Can_Steal);
  // The sheet gives hours and the field holds seconds, so 0.5 becomes 1800. Without a value the
  // field stays at -1.
  if (r.Set(Column::Unlock_Hours)) TimedUnlockSeconds = r.Float(Column::Unlock_Hours) * 60.0f * 60.0f;
  // The gem cost is read only together with its chance, here and for the event pair below; a cost
  // in a row without the chance is ignored.
  if (r.Set(Column::Dupe_Chance)) {
    m_dupeChance = r.Float(Column::Dupe_Chance);
    m_dupeCostGems = r.Int(Column::Dupe_Cost);
  }
  if (r.Set(Column::Event_Dupe_Chance)) {
    m_eventDupeChance = r.Float(Column::Event_Dupe_Chance);
    m_eventDupeCostGems = r.Int(Column::Event_Dupe_Cost);
  }
  if (r.Set(Column::HP)) {
    StartingHP = r.Int(Column::HP);
    // Shared by all definitions, so the final maximum is known only after the whole sheet has been
    // loaded.
    if (StartingHP > s_maxStartingHPFound) s_maxStartingHPFound = StartingHP;
  }
  if (r.Set(Column::Destroyed_VFX)) DieVFXPrefabName = r.Text(Column::Destroyed_VFX);
  // The breakable flags count only when the row names something to break into; otherwise both stay
  // false. Without a count range the object breaks into exactly two pieces, the range 2 to 2.
  if (r.Set(Column::Break__Breaks_Into)) {
    _breaksIntoRef = r.Text(Column::Break__Breaks_Into);
    EnemyBreakable = r.Bool(Column::Enemy_Breakable);
    DragonBreakable = r.Bool(Column::Dragon_Breakable);
    BreakIntoCountRange =
        r.Set(Column::Break__Count_Range) ? *r.Cell(Column::Break__Count_Range)->RangeI() : RangeI(2, 2);
  }
  if (r.Set(Column::ZPush)) ZPush = r.Float(Column::ZPush);
  if (r.Set(Column::Destroyed_SFX)) _sfxDestroyedRef = r.Text(Column::Destroyed_SFX);
  // Having a range at all is what makes DiesAfterTimeout true, so a row without one describes an
  // object that does not expire.
  if (r.Has(Column::Lifetime_Range)) LifetimeRange = r.Cell(Column::Lifetime_Range)->RangeF();
  if (r.Has(Column::Insta_Death_on_Die)) InstaDeathOnDie = r.Bool(Column::Insta_Death_on_Die);
  if (r.Has(Column::Lifetime___Tap___Harvest__On_Die)) {
    _deathLootTableRef = r.Text(Column::Lifetime___Tap___Harvest__On_Die);
  }
  if (r.Has(Column::Level_End_Loot_Swap)) _transformOnLevelWinLootTableRef = r.Text(Column::Level_End_Loot_Swap);
  // The spawn behaviour needs both a value in this column and an installed builder; otherwise
  // SpawnDefinition stays null and SpawnsObjects answers false.
  if (r.Set(Column::Loot_Spawn_Nearby) && s_buildSpawnBehavior) SpawnDefinition = s_buildSpawnBehavior(row);
  if (r.Has(Column::DAPL)) DisallowAsPrefabLoot = r.Bool(Column::DAPL);
  if (r.Has(Column::Max_Concurrent_Harvesters)) MaxConcurrentHarvesters = r.Int(Column::Max_Concurrent_Harvesters);
  if (r.Has(Column::RequiredFogDiscovery)) RequiredFogDiscovery = r.Text(Column::RequiredFogDiscovery);
  // The loot name opens the whole group: without it the harvest times, charges and flags below
  // keep their defaults, whatever their cells say.
  if (r.Set(Column::Harvest_Loot)) {
    _harvestLootRef = r.Text(Column::Harvest_Loot);
    HarvestRequiresDeadLand = r.Bool(Column::Harvest_Requires_Dead_Land);
    HarvestSeconds = r.Float(Column::Harvest_Seconds);
    HarvestTimeoutSeconds = r.Float(Column::Harvest_Timeout_Seconds);
    HarvestCharges = r.Int(Column::Harvest_Charges);
    PreventHomeAutonomyHarvest = r.Bool(Column::Stop_Home_Harvest_);
    if (r.Has(Column::On_Harvest__Shrink)) ShrinkWithHarvest = r.Bool(Column::On_Harvest__Shrink);
  }

  // 10. The recipe whose input is this template.
  MatchRecipe = nullptr;
  // The recipes must be loaded before the sheet. If the table does not exist yet, the recipe stays
  // null, Matchable answers false and GetMatchOutputList gives nothing, and a later recipe load
  // does not fill it in.
  if (ashvale::MatchRecipe::MatchRecipes) MatchRecipe = (*ashvale::MatchRecipe::MatchRecipes)[PrefabName];
  if (!MatchRecipe && DEBUG::PrintNoMatchRecipeWarning) {
    platform::EngineLog::Log("Build Match Object Definition for [" + PrefabName +
                             "]. It has no recipes to match into. Is this okay?");
  }

  // 11. The chest A/B hook.
  EnhancedChestValueAB::TryToEnhanceLootFor(*this, TapBehavior.get());

  // 12. Video booth and fly-by shop values.
  if (r.Has(Column::VideoBooth_Enabled)) VideoBoothEnabled = r.Bool(Column::VideoBooth_Enabled);
  if (r.Has(Column::VideoBooth_Ugui_Vfx_Prefab))
    VideoBoothUguiVfxPrefabName = r.Text(Column::VideoBooth_Ugui_Vfx_Prefab);
  if (r.Has(Column::FlyBy_SetOffer_Weight)) FlyBy_SetOffer_Weight = r.Int(Column::FlyBy_SetOffer_Weight);
  if (r.Has(Column::FlyBy_SetOffer_CampGemCost)) {
    // This is the base cost only; the getter of the same name applies the shop price and the
    // experiment factor each time it is asked.
    m_flyBy_SetOffer_CampGemCost = r.Int(Column::FlyBy_SetOffer_CampGemCost);
  }
  if (r.Has(Column::FlyBy_SetOffer_EventGemCost)) {
    m_flyBy_SetOffer_EventGemCost = r.Int(Column::FlyBy_SetOffer_EventGemCost);
  }
  if (r.Has(Column::FlyBy_ItemOffer_Weight)) FlyBy_ItemOffer_Weight = r.Int(Column::FlyBy_ItemOffer_Weight);
  if (r.Has(Column::FlyBy_ItemOffer_GemCost)) m_flyBy_ItemOffer_GemCost = r.Int(Column::FlyBy_ItemOffer_GemCost);
  if (r.Has(Column::FlyByShopTags)) {
    m_flyByTags = r.Text(Column::FlyByShopTags);
    // Pieces are kept untrimmed.
    if (!m_flyByTags.empty()) {
      // Each piece is a view into m_flyByTags, and emplace copies it into a string owned by the
      // set. "a,b, a" gives three tags, as " a" with its space differs from "a"; an exact repeat
      // is stored once.
      for (const std::string_view piece : SheetTextUtils::Split(m_flyByTags, ',')) FlyByTags.emplace(piece);
    }
  }
}

// Replaces the entry in Definitions only. LoadDefinition has already put the object in its
// category lists, so an earlier definition with the same name remains listed there.
void MatchObjectDefinition::AddDefinitionToDictionary(const std::shared_ptr<MatchObjectDefinition>& definition) {
  if (!definition) return;
  Definitions.Set(definition->PrefabName, definition);
}

// Records each category twice: as an enum value in this object for HasCategory, and under the
// sheet's own text in CategoryObjects for GetDefinitionsForCategories. Lookups by text therefore
// need the exact spelling of the sheet. An empty list returns early and leaves Categories without
// a value.
void MatchObjectDefinition::ParseCategories(const std::vector<std::string>& categories) {
  if (categories.empty()) return;
  Categories.emplace();
  // The lists hold shared ownership, so they keep the definition alive until ClearAllDefinitions
  // empties them.
  const std::shared_ptr<MatchObjectDefinition> self = shared_from_this();
  for (const std::string& text : categories) {
    Categories->push_back(ExcelCellData(text).Enum<CategoryID>());
    // The first definition to name a text creates its list, and later ones are appended, which
    // gives the load order. A text repeated within one row adds the definition twice.
    if (auto* list = CategoryObjects.Find(text)) {
      list->push_back(self);
    } else {
      CategoryObjects.Add(text, {self});
    }
  }
}

void MatchObjectDefinition::LoadDefinition_NumTaps(const ExcelRowData& row, std::int32_t column) {
  const ExcelCellData* cell = row.Item(column);
  // An absent or empty cell means unlimited taps; NumTaps then keeps its current value, so callers
  // have to look at InfiniteTaps first.
  if (cell == nullptr || !cell->HasValue()) {
    InfiniteTaps = true;
    return;
  }
  NumTaps = *cell->RangeI();
  const std::int32_t variant = Data().settings.NEST_DROP_TEST_VARIANT();
  // The test applies to nests only, which is why the categories must have been parsed before. A
  // range of 3 to 7 becomes 5 to 7 under variant 2 and 4 to 6 under variant 1; variant 0 keeps the
  // sheet's numbers.
  if (variant != 0 && HasCategory(CategoryID::Nests)) {
    if (variant == 2) {
      if (NumTaps.Min == 3 || NumTaps.Min == 4) NumTaps.Min = 5;
    } else if (variant == 1) {
      if (NumTaps.Min == 3 && NumTaps.Max == 7) NumTaps = RangeI(4, 6);
    }
  }
  // Computed after the variant has adjusted the range. A written maximum of 0 or less also means
  // unlimited taps, the same as an empty cell.
  InfiniteTaps = NumTaps.Max < 1;
}

bool MatchObjectDefinition::RowMakesTapBehavior(const ExcelRowData& row) {
  // One filled column out of these five is enough. The tap count is not among them, so a row with
  // only a count gets no tap behaviour.
  for (const Column column : {Column::On_Tap__Create, Column::On_Tap__Die, Column::On_Tap__Particles,
                              Column::On_Tap__Custom_Script, Column::On_Tap__Audio}) {
    if (row.HasValue(Col(column))) return true;
  }
  return false;
}

// Brings the tables back to their state before loading, while the installed builders stay.
// Definitions still held elsewhere survive this, but their ChainObj is a plain pointer to a chain
// owned by DiscoveryChain and must not be used afterwards.
void MatchObjectDefinition::ClearAllDefinitions() {
  Definitions.Clear();
  CategoryObjects.Clear();
  TapArrow_EverTappedList.clear();
  s_maxStartingHPFound = 1;
  DiscoveryChain::ClearAll();
}

// An output name is a template when the definitions table or the engine knows it.
bool MatchOutput::PrefabExists(std::string_view name) {
  if (name.empty()) return false;
  // The answer depends on when it is asked: before the object sheet has loaded, the table holds
  // none of its names and only the engine's templates can give true.
  if (MatchObjectDefinition::Definitions.ContainsKey(std::string(name))) return true;
  return GlobalsSceneUtils::HasEngineTemplate(name);
}

}  // namespace ashvale
