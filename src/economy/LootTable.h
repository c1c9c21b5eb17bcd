#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/ContextSlot.h"
#include "core/EnumMember.h"
#include "core/ExcelRowData.h"
#include "core/ExcelTextDataObject.h"

namespace ashvale {

class LootTable;
class LootItemChancePair;

// The columns of the loot-table sheet, numbered as its cells.
enum class _Data_Loot_Tables : std::int32_t {
  Loot_Table_Name = 0,
  Default_Item = 1,
  Quantity_Default = 2,
  Item_1 = 3,
  Quantity_1 = 4,
  Chance_1 = 5,
  Item_2 = 6,
  Quantity_2 = 7,
  Chance_2 = 8,
  Item_3 = 9,
  Quantity_3 = 10,
  Chance_3 = 11,
  Item_4 = 12,
  Quantity_4 = 13,
  Chance_4 = 14,
  Item_5 = 15,
  Quantity_5 = 16,
  Chance_5 = 17,
  Item_6 = 18,
  Quantity_6 = 19,
  Chance_6 = 20,
  Item_7 = 21,
  Quantity_7 = 22,
  Chance_7 = 23,
};
std::span<const EnumMember<_Data_Loot_Tables>> EnumMembers(_Data_Loot_Tables);

// What loot rolls ask of the layers above the economy: the running event's replacement of a name, the
// object definitions' drop-test category and the current level. The game installs them at start-up;
// until then no event overrides anything, no template is a drop test and there is no current level.
struct LootTableServices {
  // The current event's replacement of a template name, or the name itself when it has none.
  std::function<std::string(std::string_view name)> lootOverride;
  // The name is a known object definition with the category DropTest.
  std::function<bool(std::string_view templateName)> isDropTestTemplate;
  // The multiplier of drop-test chances (the "locked_chest_frequency" setting, 1 when absent); by
  // default the application setting.
  std::function<float()> lockedChestFrequencyMultiplier;
  // The id and the loot prefix of the current level; none outside a level.
  std::function<std::optional<std::pair<std::string, std::string>>()> currentLevelLoot;


  // The override of a name: none for an empty name, else the replacement or the name.
  std::optional<std::string> GetLootOverride(std::string_view name) const;
};

// A reference to a loot table by name, resolved on its first read and kept: a name that is no sheet
// table resolves to a table whose default is that template.
class LootTableRef {
 public:
  LootTableRef() = default;
  explicit LootTableRef(std::string prefabName) : _prefabName(std::move(prefabName)) {}

  const std::string& PrefabName() const { return _prefabName; }
  // The table, none for an empty name.
  std::shared_ptr<LootTable> LootTable() const;

 private:
  std::string _prefabName;
  mutable std::shared_ptr<ashvale::LootTable> _lootTable;
};

// One entry or the default of a loot table: a template, or a sub-table, with a chance and a quantity.
class LootItemChancePair {
 public:
  struct SubTableMarker {};

  std::string m_objectDefinitionID;
  std::optional<LootTableRef> _subLootTableRef;
  std::string m_subLootTableName;
  float m_dropChance = 0.0f;
  std::int32_t m_dropQuantity = 1;

  LootItemChancePair(std::string templateName, float chance, std::int32_t quantity = 1);
  LootItemChancePair(SubTableMarker, float chance, std::string subTableName, std::int32_t quantity = 1);

  // A sub-table entry when the registry holds a table of that name (or it is a level-loot name), else
  // a template entry carrying the name.
  static std::shared_ptr<LootItemChancePair> Create(std::string_view name, float chance, std::int32_t quantity = 1);
  static std::shared_ptr<LootItemChancePair> CreateGuaranteedDrop(std::string_view name, std::int32_t quantity = 1) {
    return Create(name, 1.0f, quantity);
  }

  const std::string& LootItemPrefabName() const { return m_objectDefinitionID; }
  std::shared_ptr<LootTable> m_subLootTable() const;
  float DropChanceModifiedByABTest() const;
  std::int32_t GetDropQuantity() const { return m_dropQuantity > 1 ? m_dropQuantity : 1; }
  bool TryDrop() const;

  // The rolled name passed through the event override; the rolled name as is.
  std::optional<std::string> GetPrefabName() const;
  std::optional<std::string> GetPrefabNameInternal() const;
  std::optional<std::pair<std::string, std::int32_t>> GetPrefabNameWithQuantities() const;
  std::optional<std::pair<std::string, std::int32_t>> GetPrefabNameInternalWithQuantities() const;
  // Defaults all the way down, nothing rolled.
  std::optional<std::string> GetDefaultPrefab() const;
  std::string ToString() const;

 private:
  friend class LootTable;
  std::optional<std::string> GetPrefabNameInternal(int depth) const;
  std::optional<std::pair<std::string, std::int32_t>> GetPrefabNameWithQuantities(int depth) const;
  std::optional<std::string> GetDefaultPrefab(int depth) const;
};

// Counts of one sheet load, and why it failed.
struct LootDataLoadResult {
  enum class Code { Ok, MissingSheet, DuplicateKey };
  Code code = Code::Ok;
  std::string message;
  std::int32_t rowsLoaded = 0;
  std::int32_t rowsSkipped = 0;

  bool Ok() const { return code == Code::Ok; }

  // The failed load of a sheet that is not there; logs the error.
  static LootDataLoadResult MissingSheet(std::string_view sheetFileName);
};

// A chance loot table: a default drop and up to seven entries, rolled in order (each entry with its own
// chance, the first that succeeds wins) or by weight (the chances share one draw).
class LootTable {
 public:
  // Found by any text without making a key string (a harvest looks its table up by name).
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
  };
  using Registry = std::unordered_map<std::string, std::shared_ptr<LootTable>, NameHash, std::equal_to<>>;
  using Pairs = std::vector<std::shared_ptr<LootItemChancePair>>;
  // Edits a sheet row (by its table name) before it is read: the sheet's override rows.
  using RowOverride = std::function<void(std::string_view rowId, ExcelRowData& row)>;

  static constexpr std::string_view k_DataResourceFileName = "_Data_Loot_Tables";
  static constexpr std::string_view k_LEVEL_LOOT_PREFIX = "#LevelLoot_";
  static constexpr std::string_view k_LOOT_FOR_HOME_EGG_PROXY_BELOW_MIN_DP = "Loot_HomeEggProxyBelowMinDP";
  // Sub-tables nested deeper than this are not followed (a cycle made by an override ends here).
  static constexpr int k_maxRollDepth = 32;

  // Table name -> table. Filled at start-up, grown by GetLoot_CreateIfNecessary.
  static Registry LootTables;

  std::optional<std::string> m_name;
  std::shared_ptr<LootItemChancePair> m_defaultDrop;
  std::optional<Pairs> m_lootTable;
  bool m_isLevelLoot = false;
  std::string m_levelLootSuffix;
  std::string m_valuesCachedForLevelID;

  LootTable() = default;
  // A single-template table.
  LootTable(std::string_view defaultTemplateName, std::string_view tableName);
  // A level-loot table following the current level's table of that suffix.
  struct LevelLootSuffix {
    std::string value;
  };
  explicit LootTable(LevelLootSuffix suffix);

  // Builds the registry from the sheet; the first row of a name wins.
  [[nodiscard]] static LootDataLoadResult LoadLootTables(const ExcelTextDataObject* sheet,
                                                         const RowOverride& rowOverride = {});
  // The registered table, or a new one made and registered; none for an empty name.
  static std::shared_ptr<LootTable> GetLoot_CreateIfNecessary(std::string_view name);
  // Forgets every table (a new load, tests).
  static void ClearRegistry() { LootTables.clear(); }

  bool IsSingetonLoot() const { return !m_lootTable.has_value(); }
  // The roll by the table's rule, already through the event override.
  std::optional<std::string> DropPrefab();
  std::optional<std::pair<std::string, std::int32_t>> DropWeightedPrefabWithQuantities();
  static std::optional<std::pair<std::string, std::int32_t>> DropWeightedPrefabFromList(const Pairs& list);
  Pairs GetUnrolledWeightedLootPairs();

  std::optional<std::string> GetDefaultLootPrefab();
  Pairs GetAllLootPairs() const;
  std::vector<std::string> GetAllLoots();
  std::string ToString() const;

  // What rolls ask of the game, as the loot step installed it on the set of the game context in use
  // (ContextSlot; the defaults until then): every table and pair reads it from here.
  static const LootTableServices& Services() { return ContextSlot<LootTableServices>::Current(); }
  static void InstallServices(LootTableServices services) {
    ContextSlot<LootTableServices>::Current() = std::move(services);
  }

 private:
  friend class LootItemChancePair;
  std::optional<std::string> DropPrefab(int depth);
  std::optional<std::pair<std::string, std::int32_t>> DropWeightedPrefabWithQuantities(int depth);
  std::optional<std::string> GetDefaultLootPrefab(int depth);
  void TryCacheLevelLoot();
  void UnrollInto(Pairs& list, int depth, float multiplier);
};

}  // namespace ashvale
