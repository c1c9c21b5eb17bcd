/*
 * Turns the spawn columns of a sheet row into a shared SpawnBehaviorDefinition. The three
 * LoadDefinition functions differ only in the column map they hand to Load, which reads the cells,
 * keeps a member's default where a cell is empty, and reports a bad count or a missing pulse range
 * without rejecting the row. Loading stores the loot table by name alone; SpawnNearby_LootTable
 * looks it up at each call.
 */
#include "board/data/SpawnBehaviorDefinition.h"

#include "assets/audio/AudioClipRef.h"
#include "board/data/MatchObjectDefinition.h"
#include "core/ErrorReporting.h"
#include "core/ExcelCellData.h"
#include "core/ExcelRowData.h"

namespace ashvale {

namespace {

// Every sheet keeps the template name in the same column.
constexpr std::int32_t k_prefabColumn = 3;

}  // namespace

const SpawnBehaviorDefinition::SheetColumns& SpawnBehaviorDefinition::ObjectSheet() {
  // The numbers fill SheetColumns in the order its fields are declared, from Nearby at 86 to
  // ShowProgressBar at 93, so reordering those fields would silently shift all three maps.
  static const SheetColumns columns{86, 87, 88, 89, 90, 91, 92, 93};
  return columns;
}

const SpawnBehaviorDefinition::SheetColumns& SpawnBehaviorDefinition::DragonSheet() {
  // The -1 entries stand for Sfx and ShowProgressBar, so after SuppressSwoop at 48 the next real
  // column, 49, is PulseTimeRange and 50 is Radius.
  static const SheetColumns columns{45, 46, 47, 48, -1, 49, 50, -1};
  return columns;
}

const SpawnBehaviorDefinition::SheetColumns& SpawnBehaviorDefinition::EnemySheet() {
  static const SheetColumns columns{51, 52, 53, 54, -1, 55, 56, -1};
  return columns;
}

std::shared_ptr<SpawnBehaviorDefinition> SpawnBehaviorDefinition::LoadDefinition_Object(const ExcelRowData& row) {
  return Load(row, ObjectSheet());
}

std::shared_ptr<SpawnBehaviorDefinition> SpawnBehaviorDefinition::LoadDefinition_Monster(const ExcelRowData& row) {
  return Load(row, DragonSheet());
}

std::shared_ptr<SpawnBehaviorDefinition> SpawnBehaviorDefinition::LoadDefinition_Enemy(const ExcelRowData& row) {
  return Load(row, EnemySheet());
}

std::shared_ptr<SpawnBehaviorDefinition> SpawnBehaviorDefinition::Load(const ExcelRowData& row,
                                                                       const SheetColumns& columns) {
  if (!row.HasValue(columns.Nearby)) return nullptr;
  // Gives null both for a column the sheet lacks and for a cell without a value, so each read
  // below needs just one test.
  const auto cell = [&row](std::int32_t column) -> const ExcelCellData* {
    return row.HasValue(column) ? row.Item(column) : nullptr;
  };
  auto spawn = std::make_shared<SpawnBehaviorDefinition>();
  spawn->_spawnNearby_LootTableRef = row.Item(columns.Nearby)->String();
  if (const ExcelCellData* count = cell(columns.CountRange)) {
    // An unreadable count keeps one item a pulse rather than reading past an empty range.
    if (const std::optional<RangeI> range = count->RangeI()) {
      spawn->SpawnCountPerPulse = *range;
    } else {
      const std::string name = row.HasValue(k_prefabColumn) ? row.Item(k_prefabColumn)->String() : std::string();
      ErrorReporting::RecordException("SheetDataError",
                                      "Definition [" + name + "] has an unreadable Loot_Spawn_Count_Range; one item a pulse",
                                      ErrorKeys{{"row", name}, {"column", "Loot_Spawn_Count_Range"}});
    }
  }
  // Without a cell the charges stay at -1, which HasInfiniteSpawns takes as endless; a 0 in the
  // sheet is not endless.
  if (const ExcelCellData* charges = cell(columns.CycleCharges)) spawn->SpawnCycleCharges = charges->Int32();
  if (const ExcelCellData* suppress = cell(columns.SuppressSwoop)) spawn->SuppressSpawnSwoop = suppress->Bool();
  // A sound the build does not know is reported by its reference and falls back to the default.
  if (const ExcelCellData* sfx = cell(columns.Sfx)) {
    const SoundClipId id = AudioClipRef(sfx->String()).SoundClipId;
    // Undefined is not stored, so SFX_SpawnItem answers none instead of handing out an unusable
    // id.
    if (id != SoundClipId::Undefined) spawn->_sfxSpawnItemRef = id;
  }
  if (const ExcelCellData* pulse = cell(columns.PulseTimeRange)) spawn->SpawnPulseSecondsRange = pulse->RangeF();
  if (const ExcelCellData* radius = cell(columns.Radius)) spawn->SpawnRadius = radius->Int32();
  if (row.HasColumn(columns.ShowProgressBar)) spawn->ShowProgressBar = row.Item(columns.ShowProgressBar)->Bool();
  // This also holds when the pulse cell was empty and skipped above. The definition is returned
  // all the same, so users of SpawnPulseSecondsRange must test it first.
  if (!spawn->SpawnPulseSecondsRange) {
    const std::string name = row.HasValue(k_prefabColumn) ? row.Item(k_prefabColumn)->String() : std::string();
    ErrorReporting::RecordException("SheetDataError",
                                    "Definition [" + name + "] spawns " + spawn->_spawnNearby_LootTableRef +
                                        " without a Loot_Spawn_Pulse_Time_Range; it never spawns",
                                    ErrorKeys{{"row", name}, {"column", "Loot_Spawn_Pulse_Time_Range"}});
  }
  return spawn;
}

void SpawnBehaviorDefinition::InstallSheetBuilder() {
  // Only the object loader is hooked in here. The hook is a static pointer, so calling this again
  // changes nothing.
  MatchObjectDefinition::s_buildSpawnBehavior = &SpawnBehaviorDefinition::LoadDefinition_Object;
}

std::shared_ptr<LootTable> SpawnBehaviorDefinition::SpawnNearby_LootTable() const {
  return LootTable::GetLoot_CreateIfNecessary(_spawnNearby_LootTableRef);
}

}  // namespace ashvale
