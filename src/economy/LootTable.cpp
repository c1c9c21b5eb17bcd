/*
 * Loads loot tables from a sheet and rolls drops from them. Rows become tables in the static
 * registry LootTables, each with chance entries and a default; an entry names either an item or
 * another table, which is resolved at its first use. A roll passes from table to entry to
 * sub-table, with a depth count that stops endless nesting, and names go through the override
 * service on the way out. Level loot tables start empty and copy the current level's table when
 * used. A sub-table must be registered before a row names it, unless its name has the level
 * prefix.
 */
#include "economy/LootTable.h"

#include <array>
#include <charconv>
#include <span>

#include "app/AshvaleAppConfig.h"
#include "core/DebugSwitches.h"
#include "core/ErrorReporting.h"
#include "core/ExcelRowReader.h"
#include "core/Globals.h"
#include "core/SheetTextUtils.h"
#include "economy/LootTableRollLogicOverrideList.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/Random.h"

namespace ashvale {
namespace {

using Col = _Data_Loot_Tables;

// Kept in the order of the enum's values, because RowReader::Report uses a column's value as the
// index into this array. A new column must be inserted at its own position.
constexpr std::array<EnumMember<_Data_Loot_Tables>, 24> kLootTableColumns{{
    {"Loot_Table_Name", Col::Loot_Table_Name},
    {"Default_Item", Col::Default_Item},
    {"Quantity_Default", Col::Quantity_Default},
    {"Item_1", Col::Item_1},
    {"Quantity_1", Col::Quantity_1},
    {"Chance_1", Col::Chance_1},
    {"Item_2", Col::Item_2},
    {"Quantity_2", Col::Quantity_2},
    {"Chance_2", Col::Chance_2},
    {"Item_3", Col::Item_3},
    {"Quantity_3", Col::Quantity_3},
    {"Chance_3", Col::Chance_3},
    {"Item_4", Col::Item_4},
    {"Quantity_4", Col::Quantity_4},
    {"Chance_4", Col::Chance_4},
    {"Item_5", Col::Item_5},
    {"Quantity_5", Col::Quantity_5},
    {"Chance_5", Col::Chance_5},
    {"Item_6", Col::Item_6},
    {"Quantity_6", Col::Quantity_6},
    {"Chance_6", Col::Chance_6},
    {"Item_7", Col::Item_7},
    {"Quantity_7", Col::Quantity_7},
    {"Chance_7", Col::Chance_7},
}};

std::string FloatText(float value) {
  std::array<char, 32> buffer{};
  const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  return ec == std::errc() ? std::string(buffer.data(), end) : std::string("0");
}

void ReportDeepRoll(std::string_view where) {
  platform::EngineLog::LogError("[LootTable] " + std::string(where) + ": sub-tables nested deeper than " +
                                std::to_string(LootTable::k_maxRollDepth) + " levels are not followed");
}

// Reads the cells of one sheet row, reporting texts that are no number with the sheet, row and column.
class RowReader : public ExcelRowReader<Col> {
 public:
  // The sheet name and the key are kept as views, so both strings must outlive the reader.
  // LoadLootTables makes one reader per row, beside the strings it uses.
  RowReader(const ExcelRowData& row, std::string_view sheet, std::int32_t line, std::string_view key)
      : ExcelRowReader(row), m_sheet(sheet), m_line(line), m_key(key) {}

  // Empty: 1. Text that is no whole number: 0 (read as 1 by the entry), reported.
  std::int32_t Quantity(Col column) const {
    const std::string text = Text(column);
    if (text.empty()) return 1;
    if (const auto value = SheetTextUtils::ParseInt32(text)) return *value;
    Report(column, "'" + text + "' is not a whole number; the quantity is 1");
    return 0;
  }
  // Empty: 0. Text that is no number: 0, reported; a negative chance is reported and never drops.
  float Chance(Col column) const {
    const std::string text = Text(column);
    if (text.empty()) return 0.0f;
    const auto value = SheetTextUtils::ParseFloat(text);
    if (!value) {
      Report(column, "'" + text + "' is not a number; the chance is 0");
      return 0.0f;
    }
    // The weighted roll subtracts chances from its random value, so a negative one would raise
    // that value and take share away from the entries behind it.
    if (*value < 0.0f) {
      Report(column, "'" + text + "' is below 0; the chance is 0");
      return 0.0f;
    }
    return *value;
  }

 private:
  void Report(Col column, const std::string& problem) const {
    const std::string columnName(kLootTableColumns[static_cast<std::size_t>(column)].name);
    const std::string sheet(m_sheet);
    ErrorReporting::RecordException(
        "SheetDataError",
        "Sheet '" + sheet + "' line " + std::to_string(m_line) + " table [" + std::string(m_key) + "] " + columnName +
            ": " + problem,
        ErrorKeys{
            {"sheet", sheet}, {"line", std::to_string(m_line)}, {"row", std::string(m_key)}, {"column", columnName}});
  }

  std::string_view m_sheet;
  std::int32_t m_line;
  std::string_view m_key;
};

constexpr std::array<std::array<Col, 3>, 7> kEntryColumns{{
    {Col::Item_1, Col::Quantity_1, Col::Chance_1},
    {Col::Item_2, Col::Quantity_2, Col::Chance_2},
    {Col::Item_3, Col::Quantity_3, Col::Chance_3},
    {Col::Item_4, Col::Quantity_4, Col::Chance_4},
    {Col::Item_5, Col::Quantity_5, Col::Chance_5},
    {Col::Item_6, Col::Quantity_6, Col::Chance_6},
    {Col::Item_7, Col::Quantity_7, Col::Chance_7},
}};

}  // namespace

std::span<const EnumMember<_Data_Loot_Tables>> EnumMembers(_Data_Loot_Tables) {
  return kLootTableColumns;
}

// --- LootTableServices ---

std::optional<std::string> LootTableServices::GetLootOverride(std::string_view name) const {
  // An empty name means no drop and does not reach the hook. Without a hook the name comes back
  // unchanged; a hook can answer nothing to cancel the drop.
  if (name.empty()) return std::nullopt;
  if (lootOverride) return lootOverride(name);
  return std::string(name);
}

// --- LootTableRef ---

std::shared_ptr<LootTable> LootTableRef::LootTable() const {
  // Looked up at first use and then kept, so a reference can be made before the level table it
  // names exists. Later changes to the registry entry do not reach a reference that has been
  // resolved.
  if (_lootTable) return _lootTable;
  if (_prefabName.empty()) return nullptr;
  _lootTable = LootTable::GetLoot_CreateIfNecessary(_prefabName);
  return _lootTable;
}

// --- LootItemChancePair ---

LootItemChancePair::LootItemChancePair(std::string templateName, float chance, std::int32_t quantity)
    : m_objectDefinitionID(std::move(templateName)), m_dropChance(chance), m_dropQuantity(quantity) {}

// Members are initialised in the order of their declaration, not of this list. The reference
// copies subTableName, so it must be declared before m_subLootTableName, whose initialiser moves
// the string away.
LootItemChancePair::LootItemChancePair(SubTableMarker, float chance, std::string subTableName, std::int32_t quantity)
    : _subLootTableRef(LootTableRef(subTableName)),
      m_subLootTableName(std::move(subTableName)),
      m_dropChance(chance),
      m_dropQuantity(quantity) {}

std::shared_ptr<LootItemChancePair> LootItemChancePair::Create(std::string_view name, float chance,
                                                               std::int32_t quantity) {
  // The kind of entry is settled here, once. A name that is not registered yet and lacks the level
  // prefix becomes an item, and stays one even if a table of that name is added later.
  const bool isTable =
      LootTable::LootTables.contains(std::string(name)) || name.starts_with(LootTable::k_LEVEL_LOOT_PREFIX);
  if (isTable) return std::make_shared<LootItemChancePair>(SubTableMarker{}, chance, std::string(name), quantity);
  return std::make_shared<LootItemChancePair>(std::string(name), chance, quantity);
}

std::shared_ptr<LootTable> LootItemChancePair::m_subLootTable() const {
  return _subLootTableRef ? _subLootTableRef->LootTable() : nullptr;
}

float LootItemChancePair::DropChanceModifiedByABTest() const {
  if (m_objectDefinitionID.empty()) return m_dropChance;
  const LootTableServices& services = LootTable::Services();
  // Only templates picked by the service are scaled: with a multiplier of 1.5, a chance of 0.2
  // becomes 0.3. Without the test hook none is, and a missing multiplier hook falls back to the
  // app configuration.
  if (!services.isDropTestTemplate || !services.isDropTestTemplate(m_objectDefinitionID)) return m_dropChance;
  const float multiplier = services.lockedChestFrequencyMultiplier
                               ? services.lockedChestFrequencyMultiplier()
                               : AshvaleAppConfig::LOCKED_CHEST_FREQUENCY_MULTIPLIER();
  return m_dropChance * multiplier;
}

bool LootItemChancePair::TryDrop() const {
  return Globals::Chance(DropChanceModifiedByABTest());
}

// For a sub-table the name was already passed through the override in DropPrefab, and passes
// through it again here. A hook that turns A into B and B into C therefore yields C.
std::optional<std::string> LootItemChancePair::GetPrefabName() const {
  const std::optional<std::string> name = GetPrefabNameInternal();
  return name ? LootTable::Services().GetLootOverride(*name) : std::nullopt;
}

std::optional<std::string> LootItemChancePair::GetPrefabNameInternal() const {
  return GetPrefabNameInternal(0);
}

std::optional<std::string> LootItemChancePair::GetPrefabNameInternal(int depth) const {
  if (_subLootTableRef) {
    const std::shared_ptr<LootTable> table = m_subLootTable();
    // The depth grows by one for each table entered, and DropPrefab refuses to go on once it
    // passes k_maxRollDepth, so tables that refer to each other still end.
    return table ? table->DropPrefab(depth + 1) : std::nullopt;
  }
  if (m_objectDefinitionID.empty()) return std::nullopt;
  return m_objectDefinitionID;
}

std::optional<std::pair<std::string, std::int32_t>> LootItemChancePair::GetPrefabNameWithQuantities() const {
  return GetPrefabNameWithQuantities(0);
}

std::optional<std::pair<std::string, std::int32_t>> LootItemChancePair::GetPrefabNameWithQuantities(int depth) const {
  const LootTableServices& services = LootTable::Services();
  if (_subLootTableRef) {
    const std::shared_ptr<LootTable> table = m_subLootTable();
    if (!table) return std::nullopt;
    const auto rolled = table->DropWeightedPrefabWithQuantities(depth + 1);
    if (!rolled) return std::nullopt;
    const std::optional<std::string> name = services.GetLootOverride(rolled->first);
    if (!name) return std::nullopt;
    // Quantities multiply along the nesting: an entry with quantity 3 whose table rolls an item
    // with quantity 2 gives 6.
    return std::make_pair(*name, rolled->second * GetDropQuantity());
  }
  const std::optional<std::string> name = services.GetLootOverride(m_objectDefinitionID);
  if (!name) return std::nullopt;
  return std::make_pair(*name, GetDropQuantity());
}

// A sub-table is rolled through DropPrefab, which answers a name alone, so the quantity is this
// entry's own and not a product as in GetPrefabNameWithQuantities.
std::optional<std::pair<std::string, std::int32_t>> LootItemChancePair::GetPrefabNameInternalWithQuantities() const {
  const std::optional<std::string> name = GetPrefabNameInternal();
  if (!name) return std::nullopt;
  return std::make_pair(*name, GetDropQuantity());
}

std::optional<std::string> LootItemChancePair::GetDefaultPrefab() const {
  return GetDefaultPrefab(0);
}

std::optional<std::string> LootItemChancePair::GetDefaultPrefab(int depth) const {
  if (_subLootTableRef) {
    const std::shared_ptr<LootTable> table = m_subLootTable();
    return table ? table->GetDefaultLootPrefab(depth + 1) : std::nullopt;
  }
  return LootTable::Services().GetLootOverride(m_objectDefinitionID);
}

std::string LootItemChancePair::ToString() const {
  if (_subLootTableRef) return "Table Ref[" + m_subLootTableName + "]";
  if (m_objectDefinitionID.empty()) return "No Data";
  const std::optional<std::string> overridden = LootTable::Services().GetLootOverride(m_objectDefinitionID);
  return m_objectDefinitionID + " -- " + FloatText(m_dropChance) + " (override=" + overridden.value_or("");
}

// --- LootTable ---

LootTable::Registry LootTable::LootTables;

LootTable::LootTable(std::string_view defaultTemplateName, std::string_view tableName) : m_name(tableName) {
  if (defaultTemplateName.empty()) {
    platform::EngineLog::LogError("[LootTable] Tried to create loot table with null defaultDrop prefab!");
    return;
  }
  m_defaultDrop = LootItemChancePair::Create(defaultTemplateName, 1.0f, 1);
}

// Starts with the suffix alone; entries, default and name are copied in by TryCacheLevelLoot when
// the table is first used in a level.
LootTable::LootTable(LevelLootSuffix suffix) : m_isLevelLoot(true), m_levelLootSuffix(std::move(suffix.value)) {}

LootDataLoadResult LootDataLoadResult::MissingSheet(std::string_view sheetFileName) {
  LootDataLoadResult result;
  result.code = Code::MissingSheet;
  result.message = "The data sheet " + std::string(sheetFileName) + " is missing";
  platform::EngineLog::LogError(result.message);
  return result;
}

LootDataLoadResult LootTable::LoadLootTables(const ExcelTextDataObject* sheet, const RowOverride& rowOverride) {
  if (sheet == nullptr) return LootDataLoadResult::MissingSheet(k_DataResourceFileName);
  LootDataLoadResult result;
  const std::string sheetName = sheet->Name.empty() ? std::string(k_DataResourceFileName) : sheet->Name;
  std::int32_t line = 0;
  for (const ExcelRowData& sheetRow : sheet->Rows) {
    ++line;
    const std::string name = sheetRow.HasColumn(0) ? sheetRow.Data[0].Data : std::string();
    if (name.empty()) {
      ++result.rowsSkipped;
      continue;
    }
    std::optional<ExcelRowData> overridden;
    if (rowOverride) {
      // The override edits a copy, so the sheet itself stays as it was. The table's name was read
      // before, so a changed name cell does not rename the table.
      overridden = sheetRow.DeepCopy();
      rowOverride(name, *overridden);
    }
    const ExcelRowData& row = overridden ? *overridden : sheetRow;
    const RowReader reader(row, sheetName, line, name);

    auto table = std::make_shared<LootTable>();
    table->m_name = name;
    // An empty cell still makes a default, one without an item: the chance the entries leave over
    // then drops nothing.
    table->m_defaultDrop =
        LootItemChancePair::Create(reader.Text(Col::Default_Item), 1.0f, reader.Quantity(Col::Quantity_Default));
    for (std::size_t k = 0; k < kEntryColumns.size(); ++k) {
      const auto& [itemColumn, quantityColumn, chanceColumn] = kEntryColumns[k];
      // Entries 6 and 7 are read only from rows that have their item column.
      if (!reader.Has(itemColumn)) break;
      const std::string item = reader.Text(itemColumn);
      if (item.empty()) break;
      if (!table->m_lootTable) table->m_lootTable.emplace();
      table->m_lootTable->push_back(
          LootItemChancePair::Create(item, reader.Chance(chanceColumn), reader.Quantity(quantityColumn)));
    }
    if (LootTables.contains(name)) {
      platform::EngineLog::LogWarning("Sheet '" + sheetName + "' line " + std::to_string(line) +
                                      ": a second loot table [" + name + "] is ignored; the first one holds");
      ++result.rowsSkipped;
      continue;
    }
    LootTables.emplace(name, table);
    ++result.rowsLoaded;
    if (DEBUG::PrintLootTables) platform::EngineLog::Log("Created Loot: " + table->ToString());
  }
  return result;
}

// Lets a name that is no table be used as one. A plain item name becomes a table without entries
// whose default is that item, so a roll gives the item, subject to overrides; a name with the
// level prefix becomes a level table with the rest as its suffix.
std::shared_ptr<LootTable> LootTable::GetLoot_CreateIfNecessary(std::string_view name) {
  if (name.empty()) return nullptr;
  if (const auto found = LootTables.find(name); found != LootTables.end()) return found->second;
  const std::string key(name);
  std::shared_ptr<LootTable> table;
  if (name.starts_with(k_LEVEL_LOOT_PREFIX)) {
    table = std::make_shared<LootTable>(LevelLootSuffix{key.substr(k_LEVEL_LOOT_PREFIX.size())});
  } else {
    table = std::make_shared<LootTable>(name, name);
  }
  // Registered only after construction: if Create found the name in the registry, the table's
  // default would refer back to the table itself.
  LootTables.emplace(key, table);
  if (DEBUG::PrintLootTables) platform::EngineLog::Log("Created Loot: " + table->ToString());
  return table;
}

std::optional<std::string> LootTable::DropPrefab() {
  return DropPrefab(0);
}

// Each entry gets its own roll and the first success wins, so an entry is reached only if those
// before it fail. With two entries that each succeed half of the time, the first wins 1/2 of the
// rolls, the second 1/4 and the default 1/4.
std::optional<std::string> LootTable::DropPrefab(int depth) {
  if (depth > k_maxRollDepth) {
    ReportDeepRoll(m_name.value_or(""));
    return std::nullopt;
  }
  if (m_name && LootTableRollLogicOverrideList::RollLogicOverrideLootTables.contains(*m_name)) {
    const auto weighted = DropWeightedPrefabWithQuantities(depth);
    return weighted ? std::optional<std::string>(weighted->first) : std::nullopt;
  }
  if (m_isLevelLoot) TryCacheLevelLoot();
  const LootTableServices& services = LootTable::Services();
  if (m_lootTable) {
    for (const auto& entry : *m_lootTable) {
      if (!entry || !entry->TryDrop()) continue;
      const std::optional<std::string> name = entry->GetPrefabNameInternal(depth);
      // A winning entry ends the roll even when it yields no name; neither the later entries nor
      // the default are tried.
      return name ? services.GetLootOverride(*name) : std::nullopt;
    }
  }
  if (!m_defaultDrop) return std::nullopt;
  const std::optional<std::string> name = m_defaultDrop->GetPrefabNameInternal(depth);
  return name ? services.GetLootOverride(*name) : std::nullopt;
}

std::optional<std::pair<std::string, std::int32_t>> LootTable::DropWeightedPrefabWithQuantities() {
  return DropWeightedPrefabWithQuantities(0);
}

std::optional<std::pair<std::string, std::int32_t>> LootTable::DropWeightedPrefabWithQuantities(int depth) {
  if (depth > k_maxRollDepth) {
    ReportDeepRoll(m_name.value_or(""));
    return std::nullopt;
  }
  if (m_isLevelLoot) TryCacheLevelLoot();
  if (m_lootTable) {
    // One random value is spent across the entries, so each has its stated share: with chances 0.2
    // and 0.3, a value of 0.4 passes the first, becomes 0.2 and hits the second. A value above 0.5
    // falls to the default. If the chances add up to more than 1, the last entries lose share.
    float r = platform::Random::Value();
    for (const auto& entry : *m_lootTable) {
      if (!entry) continue;
      const float chance = entry->DropChanceModifiedByABTest();
      if (r <= chance) return entry->GetPrefabNameWithQuantities(depth);
      r -= chance;
    }
  }
  if (!m_defaultDrop) return std::nullopt;
  return m_defaultDrop->GetPrefabNameWithQuantities(depth);
}

std::optional<std::pair<std::string, std::int32_t>> LootTable::DropWeightedPrefabFromList(const Pairs& list) {
  if (list.empty()) return std::nullopt;
  float sum = 0.0f;
  for (const auto& entry : list) {
    if (entry) sum += entry->DropChanceModifiedByABTest();
  }
  // Scaled by the sum, so the chances act as weights and need not add up to 1: with weights 1 and
  // 3, a random value of 0.5 gives 2, passes the first, becomes 1 and hits the second.
  float r = platform::Random::Value() * sum;
  for (const auto& entry : list) {
    if (!entry) continue;
    const float chance = entry->DropChanceModifiedByABTest();
    if (r <= chance) return entry->GetPrefabNameWithQuantities();
    r -= chance;
  }
  if (!list.front()) return std::nullopt;
  return std::make_pair(list.front()->m_objectDefinitionID, list.front()->GetDropQuantity());
}

LootTable::Pairs LootTable::GetUnrolledWeightedLootPairs() {
  Pairs list;
  UnrollInto(list, 0, 1.0f);
  return list;
}

void LootTable::UnrollInto(Pairs& list, int depth, float multiplier) {
  // Cuts off tables that lead back to themselves. What lies deeper is left out of the list without
  // a report.
  if (depth > 10) return;
  if (m_isLevelLoot) TryCacheLevelLoot();
  if (m_defaultDrop) {
    float sum = 0.0f;
    if (m_lootTable) {
      for (const auto& entry : *m_lootTable) {
        if (entry) sum += entry->DropChanceModifiedByABTest();
      }
    }
    // The default gets what the entries leave: chances of 0.2 and 0.3 leave 0.5, and under a
    // multiplier of 0.5 that becomes 0.25.
    const float share = (1.0f - sum) * multiplier;
    if (const std::shared_ptr<LootTable> sub = m_defaultDrop->m_subLootTable()) {
      sub->UnrollInto(list, depth + 1, share);
    } else {
      list.push_back(
          LootItemChancePair::Create(m_defaultDrop->m_objectDefinitionID, share, m_defaultDrop->GetDropQuantity()));
    }
  }
  if (!m_lootTable) return;
  for (const auto& entry : *m_lootTable) {
    if (!entry) continue;
    const float share = entry->DropChanceModifiedByABTest() * multiplier;
    if (const std::shared_ptr<LootTable> sub = entry->m_subLootTable()) {
      sub->UnrollInto(list, depth + 1, share);
    } else {
      list.push_back(LootItemChancePair::Create(entry->m_objectDefinitionID, share, entry->GetDropQuantity()));
    }
  }
}

void LootTable::TryCacheLevelLoot() {
  const LootTableServices& services = LootTable::Services();
  const auto level = services.currentLevelLoot ? services.currentLevelLoot() : std::nullopt;
  if (!level) return;
  if (level->first == m_valuesCachedForLevelID) return;
  // Noted before the lookup, so a level without such a table is warned about once and not at each
  // roll made in it.
  m_valuesCachedForLevelID = level->first;
  const auto found = LootTables.find(level->second + m_levelLootSuffix);
  if (found == LootTables.end() || found->second.get() == this) {
    platform::EngineLog::LogWarning("[LootTable] Level " + level->first + " has no loot table " + level->second +
                                    m_levelLootSuffix);
    return;
  }
  // The list is copied but its pairs are shared with the level's table. The name is taken over
  // too, so that later rolls check the level table's name against the roll logic list; the
  // registry key stays the same.
  m_lootTable = found->second->m_lootTable;
  m_defaultDrop = found->second->m_defaultDrop;
  m_name = found->second->m_name;
}

std::optional<std::string> LootTable::GetDefaultLootPrefab() {
  return GetDefaultLootPrefab(0);
}

std::optional<std::string> LootTable::GetDefaultLootPrefab(int depth) {
  if (depth > k_maxRollDepth) {
    ReportDeepRoll(m_name.value_or(""));
    return std::nullopt;
  }
  if (m_isLevelLoot) TryCacheLevelLoot();
  return m_defaultDrop ? m_defaultDrop->GetDefaultPrefab(depth) : std::nullopt;
}

// The default comes last. The method is const and does not refresh a level table, which therefore
// answers what it last copied.
LootTable::Pairs LootTable::GetAllLootPairs() const {
  Pairs pairs;
  if (m_lootTable) pairs = *m_lootTable;
  if (m_defaultDrop) pairs.push_back(m_defaultDrop);
  return pairs;
}

// An entry with a sub-table is rolled once for its name, so the result can differ between calls
// and can hold a name twice. Asking for the default first also refreshes a level table before its
// entries are read.
std::vector<std::string> LootTable::GetAllLoots() {
  std::vector<std::string> names;
  if (const std::optional<std::string> name = GetDefaultLootPrefab()) names.push_back(*name);
  if (!m_lootTable) return names;
  const LootTableServices& services = LootTable::Services();
  for (const auto& entry : *m_lootTable) {
    if (!entry) continue;
    const std::optional<std::string> rolled = entry->GetPrefabNameInternal();
    if (!rolled) continue;
    if (std::optional<std::string> name = services.GetLootOverride(*rolled)) names.push_back(std::move(*name));
  }
  return names;
}

std::string LootTable::ToString() const {
  std::string text = "Loot Table [" + m_name.value_or("") + "]:\n";
  text += "- Default: " + (m_defaultDrop ? m_defaultDrop->ToString() : std::string("No Data")) + "\n";
  if (m_lootTable) {
    for (const auto& entry : *m_lootTable) text += "- " + (entry ? entry->ToString() : std::string("No Data")) + "\n";
  }
  return text;
}

}  // namespace ashvale
