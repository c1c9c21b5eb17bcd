#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "board/data/MatchRecipe.h"
#include "core/EnumMember.h"
#include "game/creatures/BeingDefinition.h"
#include "game/creatures/DragonBreed.h"
#include "game/creatures/MonsterTypeID.h"

namespace ashvale {

class ExcelRowData;
class ExcelTextDataObject;


// One kind of dragon, read from a row of the dragon sheet "_Data_Monster_Definitions" and kept, for
// the life of the process, in the common definition dictionary next to the board objects. A dragon
// always stands off the cell grid and is immune to dead land.
class MonsterDefinition final : public BeingDefinition {
 public:
  static constexpr std::string_view k_MonsterDataResourceFileName = "_Data_Monster_Definitions";
  static constexpr float k_fastSpeedMultiplierOnWalkSpeed = 2.0f;
  // The error logged, followed by the definition's name, when a dragon's breed is unknown.
  static constexpr std::string_view k_breedLookupError = "Failed to get breed for Monster Definition ";

  MonsterTypeID MonsterType = MonsterTypeID::NONE;
  bool Harvests = false;
  // Actions a dragon of this kind can do in a home area before it is tired.
  std::int32_t WorkCapacity = 0;

  MonsterDefinition();

  // Loads the dragon sheet through the named asset lookup and registers one definition per row that
  // names a template (column 3). A missing sheet is a failure value.
  [[nodiscard]] static MatchDataLoadResult LoadAllMonsterDefinitions(
      std::shared_ptr<const MatchDataContext> context = nullptr);
  [[nodiscard]] static MatchDataLoadResult LoadAllMonsterDefinitions(
      ExcelTextDataObject* sheet, std::shared_ptr<const MatchDataContext> context = nullptr);
  // Fills this definition from a dragon sheet row.
  void LoadDefinition(const ExcelRowData& row);

  MonsterDefinition* AsMonsterDef() override { return this; }
  const MonsterDefinition* AsMonsterDef() const override { return this; }

  // The season pass's speed boost applies to both multipliers as to the speeds.
  float HarvestSpeedMultiplier() const { return _harvestSpeedMultiplier * SpeedBoostFactor(); }
  float BuildSpeedMultiplier() const { return _buildSpeedMultiplier * SpeedBoostFactor(); }
  void SetHarvestSpeedMultiplier(float value) { _harvestSpeedMultiplier = value; }
  void SetBuildSpeedMultiplier(float value) { _buildSpeedMultiplier = value; }

  // The base headline; for every type but Normal followed by a blank and the type's text.
  std::string InfoPanelHeadlineText() const override;
  // The localised type of the six named types; the empty text for every other type.
  std::string GetMonsterTypeLocalizedString() const;
  // The dragon book's breed of the definition's chain; the empty default breed (with the error
  // logged) when the chain key is empty, the table is absent or the key is not in it.
  const DragonBreed& Breed() const;

 private:
  float _harvestSpeedMultiplier = 1.0f;
  float _buildSpeedMultiplier = 1.0f;
  DragonBreed _defaultBreed;
};

}  // namespace ashvale
