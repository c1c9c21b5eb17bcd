#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "assets/audio/SoundIds.h"
#include "core/RangeF.h"
#include "core/RangeI.h"
#include "economy/LootTable.h"

namespace ashvale {

class ExcelRowData;

// The spawn columns of one row of the object, dragon or enemy sheet: which loot table an object
// drops near itself every few seconds without a tap, how many items a pulse drops, how long a pulse
// lasts, how far from the object an item may land and how many pulses the object has. Shared by
// every object of the kind; the charges left live on each object.
class SpawnBehaviorDefinition {
 public:
  // Positions of the spawn columns in one sheet; -1 where the sheet has no such column.
  struct SheetColumns {
    std::int32_t Nearby = -1;
    std::int32_t CountRange = -1;
    std::int32_t CycleCharges = -1;
    std::int32_t SuppressSwoop = -1;
    std::int32_t Sfx = -1;
    std::int32_t PulseTimeRange = -1;
    std::int32_t Radius = -1;
    std::int32_t ShowProgressBar = -1;
  };
  static const SheetColumns& ObjectSheet();
  static const SheetColumns& DragonSheet();
  static const SheetColumns& EnemySheet();

  SpawnBehaviorDefinition() = default;

  // The behaviour of a row; none when its Loot_Spawn_Nearby cell is empty. A row without a pulse
  // range is reported as a sheet error and keeps no range (its spawner never counts down).
  static std::shared_ptr<SpawnBehaviorDefinition> LoadDefinition_Object(const ExcelRowData& row);
  static std::shared_ptr<SpawnBehaviorDefinition> LoadDefinition_Monster(const ExcelRowData& row);
  static std::shared_ptr<SpawnBehaviorDefinition> LoadDefinition_Enemy(const ExcelRowData& row);
  static std::shared_ptr<SpawnBehaviorDefinition> Load(const ExcelRowData& row, const SheetColumns& columns);
  // Makes the object sheet build spawn behaviours (the game's data load does so before the sheet).
  static void InstallSheetBuilder();

  // The table rolled for each item (created on first use), or none without a name.
  std::shared_ptr<LootTable> SpawnNearby_LootTable() const;
  // The row's spawn sound, or none.
  std::optional<SoundClipId> SFX_SpawnItem() const { return _sfxSpawnItemRef; }
  bool HasInfiniteSpawns() const { return SpawnCycleCharges < 0; }

  std::string _spawnNearby_LootTableRef;
  RangeI SpawnCountPerPulse{1, 1};
  std::optional<RangeF> SpawnPulseSecondsRange;
  bool SuppressSpawnSwoop = false;
  bool ShowProgressBar = false;
  std::int32_t SpawnRadius = 0;
  std::int32_t SpawnCycleCharges = -1;
  std::optional<SoundClipId> _sfxSpawnItemRef;
};

}  // namespace ashvale
