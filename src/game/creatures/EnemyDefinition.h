#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "board/data/MatchRecipe.h"
#include "core/RangeF.h"
#include "game/creatures/BeingDefinition.h"

namespace ashvale {

class ExcelRowData;
class ExcelTextDataObject;
struct MatchDataContext;

// One kind of enemy (a zomblin), read from a row of "_Data_Enemy_Definitions" and kept, for the
// life of the process, in the common definition dictionary next to the board objects: how long it
// idles, how often it turns to evil, which evil actions it has (break an object by shooting at it,
// kill a living cell by a spell; stealing is read but never done) with their weights and limits.
// An enemy stands off the cell grid, is immune to dead land and has no chain.
class EnemyDefinition final : public BeingDefinition {
 public:
  static constexpr std::string_view k_DataResourceFileName = "_Data_Enemy_Definitions";

  RangeF IdleTimeRange;
  float Chance_EvilAction = 0.0f;
  float AttackObjectRange = 0.0f;
  float Weight_Break = 0.0f;
  float Weight_KillTile = 0.0f;
  float Weight_Steal = 0.0f;
  bool Breaks = false;
  bool KillsTiles = false;
  bool Steals = false;
  std::int32_t Break_UpToLevel = 0;
  RangeF SecondsToAttackForRange;
  std::int32_t KillTile_UpToLevel = 0;
  float KillTile_Seconds = 0.0f;
  std::int32_t Steal_UpToLevel = 0;
  float Steal_SecondsPerLevel = 0.0f;
  std::string ChannelSpellPrefabEffectName;

  // The reader of the spawn columns 51 to 56 (the spawners install it); without one an enemy row
  // naming a spawn table gets no spawn behaviour.
  static inline SpawnBehaviorBuilder s_buildEnemySpawnBehavior;

  EnemyDefinition();

  // Reads the sheet (after the projectile sheet, whose ids column 37 names) and registers one
  // definition per row that names a template (column 3). A missing sheet is a failure value.
  [[nodiscard]] static MatchDataLoadResult LoadAllEnemyDefinitions(
      std::shared_ptr<const MatchDataContext> context = nullptr);
  [[nodiscard]] static MatchDataLoadResult LoadAllEnemyDefinitions(
      const ExcelTextDataObject* sheet, std::shared_ptr<const MatchDataContext> context = nullptr);
  void LoadDefinition(const ExcelRowData& row);
};

}  // namespace ashvale
