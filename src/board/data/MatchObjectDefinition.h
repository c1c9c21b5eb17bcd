#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "board/data/CategoryID.h"
#include "board/data/CustomCallTable.h"
#include "board/data/Data_Object_Definitions.h"
#include "board/data/MatchDataContext.h"
#include "board/data/MatchRecipe.h"
#include "core/CurrencyID.h"
#include "core/ExcelRowData.h"
#include "core/ExcelTextDataObject.h"
#include "core/RangeF.h"
#include "core/RangeI.h"
#include "core/Rarity.h"
#include "core/UberDictionary.h"
#include "platform/engine/Math.h"

namespace ashvale {

class DiscoveryChain;
class ExcelTextDataObject;
class LootTable;
class MonsterDefinition;
class ProjectileDefinition;
class OnTapBehaviorDefinition;
class SpawnBehaviorDefinition;

enum class MatchObjectDefinitionTypeID : std::int32_t { Base = 0, Monster = 1, Enemy = 2 };

enum class DiscoveryItemStateID : std::int32_t {
  NONE = 0,
  Undiscovered = 1,
  JustDiscoveredAndUnlockable = 2,
  Discovered = 3,
};

// The static description of one kind of board object, read once from a row of the object sheet and
// shared by every object made from it. Definitions are keyed by template name and live for the
// process; the dragon and enemy definitions extend this class and register in the same dictionary.
//
// References to loot tables, sounds and templates are kept by name (empty: no reference); the
// economy, audio and asset layers resolve them. Hooks named by the sheet resolve once, through the
// closed CustomCallTable.
class MatchObjectDefinition : public std::enable_shared_from_this<MatchObjectDefinition> {
 public:
  static constexpr std::string_view k_DataResourceFileName = "_Data_Object_Definitions";
  static constexpr float k_firstTimeDupeChanceBonus = 0.1f;
  // Width and height outside 1 to this are refused (the default 1 holds); remote override rows can
  // rewrite the sheet.
  static constexpr std::int32_t k_maxTilesPerSide = 16;

  // Template name -> definition.
  static UberDictionary<std::string, std::shared_ptr<MatchObjectDefinition>> Definitions;
  // Category text as written in the sheet -> the definitions that name it, in load order.
  static UberDictionary<std::string, std::vector<std::shared_ptr<MatchObjectDefinition>>> CategoryObjects;
  // Template names whose tap arrow has been dismissed.
  static std::vector<std::string> TapArrow_EverTappedList;
  static std::int32_t s_maxStartingHPFound;

  // Builders of the tap and spawn behaviours, installed by those features before the sheet loads;
  // without one the definition gets no behaviour of that kind.
  using TapBehaviorBuilder =
      std::function<std::shared_ptr<OnTapBehaviorDefinition>(const ExcelRowData& row, MatchObjectDefinition& owner)>;
  using SpawnBehaviorBuilder = std::function<std::shared_ptr<SpawnBehaviorDefinition>(const ExcelRowData& row)>;
  static TapBehaviorBuilder s_buildTapBehavior;
  static SpawnBehaviorBuilder s_buildSpawnBehavior;

  std::string m_locKey_Name;
  std::string m_locKey_NamePlural;
  std::string m_locKey_NameShort;
  std::string m_locKey_NameShortPlural;
  std::string m_locKey_Description;
  std::string m_locKey_Chain;
  std::string m_locKey_Action;
  std::string m_locKey_Text2;
  std::string m_locKey_DisplayCategory;
  MatchObjectDefinitionTypeID Type = MatchObjectDefinitionTypeID::Base;
  std::int32_t WidthInTiles = 1;
  std::int32_t HeightInTiles = 1;
  bool EverTapped = false;
  bool ShowTapArrowBeforeFirstTap = false;
  bool CanSpawnDirectly = true;
  float ZPush = 0.0f;
  std::int32_t DragonPower = 0;
  std::int32_t MoodPoints = 0;
  std::string EnglishChainName;
  std::int32_t ChainPosition = -1;
  bool HasChain = false;
  // The chain this definition belongs to; owned by DiscoveryChain::DiscoveryChains.
  DiscoveryChain* ChainObj = nullptr;
  DiscoveryItemStateID m_discoveryState = DiscoveryItemStateID::Undiscovered;
  bool Saves = false;
  bool CanTakeHome = false;
  bool TrackCreationInHomeLevels = false;
  std::int32_t TakeHomeCost = 0;
  bool ForceIntoTakeHomeList = false;
  std::string LEVEL_EGG_HomeProxy;
  std::string LEVEL_EGG_HomeProxy_Tier2;
  std::int32_t LEVEL_EGG_Proxy_MinDragonPower = 0;
  std::shared_ptr<const ashvale::Rarity> Rarity;
  std::string PrefabName;
  bool IsEgg = false;
  bool IsFog = false;
  bool IsDeadThing = false;
  std::int32_t ItemLevel = 0;
  std::int32_t VisibleLevel = -1;
  std::int32_t DiscoveryRewardLevel = 0;
  std::int32_t SellValue = -1;
  std::int32_t m_eventBaseSellValue = -1;
  bool ConfirmSell = false;
  CategoryID PreventSellIfLastInThisCategory = CategoryID::NONE;
  bool Draggable = false;
  bool Selectable = false;
  bool HideInfoAndHighlight = false;
  bool Stealable = false;
  bool EnemyBreakable = false;
  bool DragonBreakable = false;
  std::string _breaksIntoRef;
  RangeI BreakIntoCountRange;
  std::string DieVFXPrefabName;
  std::shared_ptr<ashvale::MatchRecipe> MatchRecipe;
  std::int32_t MaxConcurrentHarvesters = 1;
  bool PreventHomeAutonomyHarvest = false;
  bool RequiresCellPlacement = true;
  bool CanDropFarOutOfBounds = false;
  bool KeepAtBirthPoint = false;
  bool SpawnAtSpawnersRoot = false;
  std::shared_ptr<OnTapBehaviorDefinition> TapBehavior;
  RangeI NumTaps{0, 0};
  bool InfiniteTaps = false;
  bool ImmuneToDeathComponent = false;
  std::string _harvestLootRef;
  float HarvestSeconds = 0.0f;
  float HarvestTimeoutSeconds = 0.0f;
  std::int32_t HarvestCharges = 0;
  bool HarvestRequiresDeadLand = false;
  bool ShrinkWithHarvest = false;
  std::shared_ptr<SpawnBehaviorDefinition> SpawnDefinition;
  std::optional<RangeF> LifetimeRange;
  bool InstaDeathOnDie = false;
  std::string _deathLootTableRef;
  std::string _transformOnLevelWinLootTableRef;
  float Strength = 0.0f;
  float FloatRegister2 = 0.0f;
  float FloatRegister3 = 0.0f;
  bool UsesDynamicStrength = false;
  std::int32_t CreationScore = 0;
  std::string _chainBonusLootTableRef;
  std::string _sfxUniqueAppearByMatchingRef;
  CustomCallTable::ObjectCall Event_CreatedFunction = nullptr;
  CustomCallTable::DestroyedCall Event_DestroyedFunction = nullptr;
  CustomCallTable::ObjectCall Event_AdjacentTileRestored = nullptr;
  CurrencyID CurrencyTypeStored{};
  std::int32_t StartingHP = -1;
  // Set only by the dragon and enemy loaders.
  std::shared_ptr<const ProjectileDefinition> ProjectileDef_BasicAttack;
  float AttackInitiationRange = 0.0f;
  RangeF AttackDistanceRange;
  std::string _sfxDestroyedRef;
  std::string _onDefeated_Loot1Ref;
  std::string _onDefeated_Loot2Ref;
  RangeI OnDefeated_Loot2CountRange;
  std::optional<std::vector<CategoryID>> Categories;
  std::string OnCreatedDialogID;
  std::string _winProxyPrefabRef;
  std::string Selected_GameTip;
  bool DisallowAsPrefabLoot = false;
  std::int32_t CollectionBookSortOrder = 0;
  bool ConfirmOnTap = false;
  float TimedUnlockSeconds = -1.0f;
  bool IsUIKindOfObject = false;
  std::int32_t FlyBy_SetOffer_Weight = 0;
  std::int32_t m_flyBy_SetOffer_CampGemCost = 0;
  std::int32_t m_flyBy_SetOffer_EventGemCost = 0;
  std::int32_t FlyBy_ItemOffer_Weight = 0;
  std::int32_t m_flyBy_ItemOffer_GemCost = 0;
  std::string m_flyByTags;
  std::set<std::string> FlyByTags;
  float m_eventDupeChance = 0.0f;
  float m_dupeChance = 0.0f;
  std::string RequiredFogDiscovery;
  std::int32_t m_dupeCostGems = 0;
  std::int32_t m_eventDupeCostGems = 0;
  bool VideoBoothEnabled = false;
  std::string VideoBoothUguiVfxPrefabName;

 private:
  std::int32_t FlyByGemCostOf(FlyByGemCost kind, std::int32_t baseCost) const;

  mutable std::optional<std::string> _prefab;
  mutable std::optional<std::string> _videoBoothUguiVfxPrefab;
  mutable std::optional<std::string> _winProxyPrefab;

 public:

  MatchObjectDefinition() = default;
  virtual ~MatchObjectDefinition() = default;
  MatchObjectDefinition(const MatchObjectDefinition&) = delete;
  MatchObjectDefinition& operator=(const MatchObjectDefinition&) = delete;

  // Loading. The sheet loads after the recipes and before the chain sets, with the context's
  // override rows (MatchDataSettings); every definition keeps the context.
  [[nodiscard]] static MatchDataLoadResult LoadAllMatchObjectDefinitions(
      std::shared_ptr<const MatchDataContext> context = nullptr);
  [[nodiscard]] static MatchDataLoadResult LoadAllMatchObjectDefinitions(
      ExcelTextDataObject* sheet, std::string_view overrideJson,
      std::shared_ptr<const MatchDataContext> context = nullptr);
  // Fills this definition from a row (`sheetName` names it in messages).
  void LoadDefinition(const ExcelRowData& row, std::string_view sheetName = k_DataResourceFileName);
  // Definitions[PrefabName] = definition (a later one replaces an earlier one).
  static void AddDefinitionToDictionary(const std::shared_ptr<MatchObjectDefinition>& definition);
  // The row loop of a sheet of definitions of kind T (dragons, enemies): rows without a template
  // name are skipped; each other row becomes a T with the context, filled by T::LoadDefinition(row)
  // and registered.
  template <class T>
  [[nodiscard]] static MatchDataLoadResult LoadRowsAs(const ExcelTextDataObject& sheet, std::int32_t prefabColumn,
                                                      const std::shared_ptr<const MatchDataContext>& context);
  void ParseCategories(const std::vector<std::string>& categories);
  void LoadDefinition_NumTaps(const ExcelRowData& row, std::int32_t column);
  // The lists of CategoryObjects of each text that has one, appended in order.
  static std::vector<std::shared_ptr<MatchObjectDefinition>> GetDefinitionsForCategories(
      std::span<const std::string> categories);
  // Whether a row has a value in one of the columns that make a tap behaviour.
  static bool RowMakesTapBehavior(const ExcelRowData& row);
  // Forgets every definition, category list, tapped list and chain (tests, reloads).
  static void ClearAllDefinitions();

  // Derived properties and queries.
  std::int32_t AreaInTiles() const { return WidthInTiles * HeightInTiles; }
  // The dragon definition extends this class and answers itself.
  virtual MonsterDefinition* AsMonsterDef() { return nullptr; }
  virtual const MonsterDefinition* AsMonsterDef() const { return nullptr; }
  bool IsAMonsterDef() const { return Type == MatchObjectDefinitionTypeID::Monster; }
  bool IsADragon() const { return IsAMonsterDef() && DragonPower > 0; }
  bool HasDragonPower() const { return DragonPower > 0; }
  bool HasMoodPoints() const { return MoodPoints > 0; }
  bool CanBePlacedInDHInventory() const { return MoodPoints > 0; }
  const std::string& ChainLocID() const { return m_locKey_Chain; }
  bool HasPlural() const { return !m_locKey_NamePlural.empty(); }
  bool HasVisibleLevel() const { return VisibleLevel > 0; }

  // Texts, localised through the context's settings (an empty term gives the empty text).
  std::string Name() const;
  // Name when the plural term is empty.
  std::string NamePlural() const;
  std::string NameShort() const;
  // Name when the short plural term is empty.
  std::string NameShortPlural() const;
  std::string ChainName() const;
  std::string Text2() const;
  std::string ActionText() const;
  std::string DisplayCategory() const;
  // The English text of the name term.
  std::string EnglishName() const;
  // Name, followed by the level label and the visible level when there is one.
  virtual std::string InfoPanelHeadlineText() const;
  // The level label with the visible level (short form: the parenthetical); empty without a level.
  std::string GetVisibleLevelText() const;
  std::string GetVisibleLevelTextShortParenthetical() const;
  // The localised description; in a live event that rewards activating this object, the strength
  // written in it becomes the event's reward value.
  std::string DescriptionShort_Base() const;

  // The templates of the definition: by name, the video-booth effect, the win proxy; each fetched
  // on first use and kept once found. None when the engine has no template of that name.
  std::optional<std::string> Prefab() const;
  std::optional<std::string> VideoBoothUguiVfxPrefab() const;
  std::optional<std::string> WinProxyPrefab() const;

  // The loot tables of the references (none without a reference); the economy makes a table for a
  // name on first use.
  std::shared_ptr<LootTable> BreaksInto() const;
  std::shared_ptr<LootTable> HarvestLoot() const;
  std::shared_ptr<LootTable> DeathLootTable() const;
  std::shared_ptr<LootTable> TransformOnLevelWinLootTable() const;
  std::shared_ptr<LootTable> ChainBonusLootTable() const;
  std::shared_ptr<LootTable> OnDefeated_Loot1() const;
  std::shared_ptr<LootTable> OnDefeated_Loot2() const;
  // The object turns into loot when the level is won.
  bool IsDecayObject() const { return TransformOnLevelWinLootTable() != nullptr; }
  bool Shoots() const { return ProjectileDef_BasicAttack != nullptr; }

  // The fly-by gem costs: the base cost, the shop's price for an egg with a permanent price increase,
  // then the experiment's factor; rounded to the nearest integer, halves to even.
  std::int32_t FlyBy_SetOffer_CampGemCost() const;
  std::int32_t FlyBy_SetOffer_EventGemCost() const;
  std::int32_t FlyBy_ItemOffer_GemCost() const;
  DiscoveryItemStateID DiscoveryState() const { return m_discoveryState; }
  // Stores a different state and raises ItemDiscovered (the context's MatchGameContext).
  void SetDiscoveryState(DiscoveryItemStateID state);
  bool HasDiscoveryBonus() const { return DiscoveryRewardLevel > 0; }
  bool Matchable() const { return MatchRecipe != nullptr; }
  bool HarvestIsExhaustible() const { return HarvestCharges > 0; }
  bool SpawnsObjects() const { return SpawnDefinition != nullptr; }
  bool DiesAfterTimeout() const { return LifetimeRange.has_value(); }
  bool HasHP() const { return StartingHP > 0; }
  // Whether an object of this kind may be sold in the current area, and for how much.
  bool GetIsSellable() const;
  std::int32_t GetSellValue() const;
  float GetDupeChance(bool isEvent) const;
  bool HasDupeChance(bool isEvent) const { return (isEvent ? m_eventDupeChance : m_dupeChance) > 0.0f; }
  std::int32_t GetDupeCostGems(bool inEvent) const { return inEvent ? m_eventDupeCostGems : m_dupeCostGems; }
  bool IsWonder() const { return VisibleLevel < 1 && ChainPosition > 4; }
  // The recipe's outputs for one merge; none without a recipe.
  std::optional<std::vector<std::string>> GetMatchOutputList() const;
  float GetStrength() const { return Strength; }
  bool HasCategory(CategoryID category) const;
  // Egg chests and nest vaults: chests opened with gems.
  bool IsGemLockedChest() const {
    return HasCategory(CategoryID::EggChests) || HasCategory(CategoryID::NestVaults);
  }
  bool HasCategories() const { return Categories.has_value() && !Categories->empty(); }
  const std::optional<std::vector<CategoryID>>& TryGetAllCategories() const { return Categories; }
  bool IsSameSize(const MatchObjectDefinition& other) const {
    return WidthInTiles == other.WidthInTiles && HeightInTiles == other.HeightInTiles;
  }

  // The kinds of creation a live object is made with (DrawnObject::CreateInMetaCell).
  enum class IsLevelLoad { No, Yes };
  enum class FromFreshMapData { No, Yes };

  // The context the definition was loaded with (none: the defaults); its texts, settings and area
  // queries answer from it.
  const MatchDataContext& Data() const { return MatchDataContext::Or(m_context); }
  void SetContext(std::shared_ptr<const MatchDataContext> context) { m_context = std::move(context); }

 private:
  // value rounded to the nearest integer, halves to even, kept inside the 32-bit range.
  static std::int32_t RoundHalfToEven(float value);

  std::shared_ptr<const MatchDataContext> m_context;
};

template <class T>
MatchDataLoadResult MatchObjectDefinition::LoadRowsAs(const ExcelTextDataObject& sheet, std::int32_t prefabColumn,
                                                      const std::shared_ptr<const MatchDataContext>& context) {
  MatchDataLoadResult result;
  for (const ExcelRowData& row : sheet.Rows) {
    if (!row.HasValue(prefabColumn)) {
      ++result.rowsSkipped;
      continue;
    }
    auto definition = std::make_shared<T>();
    definition->SetContext(context);
    definition->LoadDefinition(row);
    AddDefinitionToDictionary(definition);
    ++result.rowsLoaded;
  }
  return result;
}

}  // namespace ashvale
