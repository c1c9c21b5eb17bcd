/*
 * Reads the enemy scenario sheet into a process-wide map of shared definitions and answers lookups
 * by id. The load without arguments fetches the sheet from PrefabDB and hands it to the overload
 * that walks the rows; LoadDefinition then fills one object per row, going through Cell and the
 * two range helpers so that an empty cell leaves a default. Find reads the same map, so it returns
 * null until a load has run. A load adds or replaces entries but does not empty the map first.
 */
#include "game/creatures/EnemyScenarioDefinition.h"

#include "assets/PrefabDB.h"
#include "core/ExcelRowData.h"
#include "core/ExcelTextDataObject.h"
#include "platform/engine/EngineLog.h"

namespace ashvale {
namespace {

enum Column : std::int32_t {
  Scenario_ID = 0,
  Total_Enemies = 1,
  Max_Concurrent_Enemies = 2,
  Enemy_Level_Range = 3,
  Spawn_Timer_Range = 4,
  Spawn_At_Once_Range = 5,
  Onslaught_Every_Time_Range = 6,
  Onslaught_Lasts_For_Seconds = 7,
  Onslaught_Num_Enemies_Range = 8,
  Onslaught_Enemy_Count_Additional_Multiplier_Per_Wave = 9,
};

const ExcelCellData* Cell(const ExcelRowData& row, Column column) {
  return row.HasValue(column) ? row.Item(column) : nullptr;
}
// Two cases give the default range: an empty cell, and a filled cell that yields no range.
RangeF RangeFOf(const ExcelRowData& row, Column column) {
  const ExcelCellData* cell = Cell(row, column);
  return cell != nullptr ? cell->RangeF().value_or(RangeF()) : RangeF();
}
RangeI RangeIOf(const ExcelRowData& row, Column column) {
  const ExcelCellData* cell = Cell(row, column);
  return cell != nullptr ? cell->RangeI().value_or(RangeI()) : RangeI();
}

}  // namespace

std::map<std::string, std::shared_ptr<const EnemyScenarioDefinition>, std::less<>>&
EnemyScenarioDefinition::Scenarios() {
  static std::map<std::string, std::shared_ptr<const EnemyScenarioDefinition>, std::less<>> scenarios;
  return scenarios;
}

MatchDataLoadResult EnemyScenarioDefinition::LoadEnemyScenarioDefs() {
  const auto sheet = PrefabDB::GetAsset<ExcelTextDataObject>(k_DataResourceFileName);
  if (!sheet) return MatchDataLoadResult::Missing("The data sheet " + std::string(k_DataResourceFileName) + " is missing");
  return LoadEnemyScenarioDefs(sheet.get());
}

MatchDataLoadResult EnemyScenarioDefinition::LoadEnemyScenarioDefs(const ExcelTextDataObject* sheet) {
  if (sheet == nullptr) return MatchDataLoadResult::Missing("No enemy scenario sheet to load");
  MatchDataLoadResult result;
  for (const ExcelRowData& row : sheet->Rows) {
    if (!row.HasValue(Scenario_ID)) {
      ++result.rowsSkipped;
      continue;
    }
    auto scenario = std::make_shared<EnemyScenarioDefinition>();
    scenario->LoadDefinition(row);
    // The key is read before the assignment moves the pointer out. Two rows with the same id both
    // count as loaded, but the later one replaces the earlier in the map.
    Scenarios()[scenario->ID] = std::move(scenario);
    ++result.rowsLoaded;
  }
  return result;
}

std::shared_ptr<const EnemyScenarioDefinition> EnemyScenarioDefinition::Find(std::string_view id) {
  if (id.empty()) return nullptr;
  const auto found = Scenarios().find(id);
  return found != Scenarios().end() ? found->second : nullptr;
}

// The row must have an id, since that cell is dereferenced unchecked; the loader skips rows
// without one.
void EnemyScenarioDefinition::LoadDefinition(const ExcelRowData& row) {
  ID = row.Item(Scenario_ID)->Data;
  if (const ExcelCellData* cell = Cell(row, Total_Enemies)) TotalEnemiesAllowed = cell->Int32();
  if (const ExcelCellData* cell = Cell(row, Max_Concurrent_Enemies)) MaxConcurrentEnemies = cell->Float();
  EnemyLevelsRange = RangeIOf(row, Enemy_Level_Range);
  SpawnTimerRange = RangeFOf(row, Spawn_Timer_Range);
  SpawnAtOnceRange = RangeIOf(row, Spawn_At_Once_Range);
  HasOnslaughts = row.HasValue(Onslaught_Every_Time_Range);
  // Without an onslaught interval the other onslaught columns are ignored, even if filled.
  if (!HasOnslaughts) return;
  Onslaught_BetweenWaveTimeRange = RangeFOf(row, Onslaught_Every_Time_Range);
  Onslaught_WaveDurationTimeRange = RangeFOf(row, Onslaught_Lasts_For_Seconds);
  Onslaught_NumEnemiesRange = RangeIOf(row, Onslaught_Num_Enemies_Range);
  if (const ExcelCellData* cell = Cell(row, Onslaught_Enemy_Count_Additional_Multiplier_Per_Wave))
    Onslaught_WaveEnemyAdditiveMutliplier = cell->Float();
}

}  // namespace ashvale
