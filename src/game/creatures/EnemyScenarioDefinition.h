#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "board/data/MatchRecipe.h"
#include "core/RangeF.h"
#include "core/RangeI.h"

namespace ashvale {

class ExcelRowData;
class ExcelTextDataObject;

// One enemy scenario, a row of "_Data_Enemy_Scenarios": how many enemies a level's director brings
// by normal spawns, how many may live at once, their levels, how the spawns spread over the level's
// good time target, and whether onslaught waves come as well. Kept for the life of the process by id.
class EnemyScenarioDefinition {
 public:
  static constexpr std::string_view k_DataResourceFileName = "_Data_Enemy_Scenarios";

  std::string ID;
  std::int32_t TotalEnemiesAllowed = 0;
  float MaxConcurrentEnemies = 0.0f;
  RangeI EnemyLevelsRange;
  RangeF SpawnTimerRange;
  RangeI SpawnAtOnceRange;
  bool HasOnslaughts = false;
  RangeF Onslaught_BetweenWaveTimeRange;
  RangeF Onslaught_WaveDurationTimeRange;
  RangeI Onslaught_NumEnemiesRange;
  float Onslaught_WaveEnemyAdditiveMutliplier = 0.0f;

  static std::map<std::string, std::shared_ptr<const EnemyScenarioDefinition>, std::less<>>& Scenarios();
  [[nodiscard]] static MatchDataLoadResult LoadEnemyScenarioDefs();
  [[nodiscard]] static MatchDataLoadResult LoadEnemyScenarioDefs(const ExcelTextDataObject* sheet);
  // None for an empty or undefined id.
  static std::shared_ptr<const EnemyScenarioDefinition> Find(std::string_view id);
  static void Clear() { Scenarios().clear(); }

  void LoadDefinition(const ExcelRowData& row);
};

}  // namespace ashvale
