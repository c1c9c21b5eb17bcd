#pragma once

#include <memory>
#include <string>

namespace ashvale {

class MatchObjectDefinition;

// A row of the build menu: the building it makes, the build site standing in for it while dragons
// build, how long building takes and what speeding it up costs in gems.
struct BuildMenu_ItemDefinition {
  std::shared_ptr<const MatchObjectDefinition> ObjectDef;
  int SpeedUpCost = 0;
  float BuildTime_Hours = 0.0f;
  float BuildTime_Mins = 0.0f;
  float BuildTime_Seconds = 0.0f;
  std::string BuildSitePrefabName;

  float BuildTimeInSeconds() const { return BuildTime_Hours * 3600.0f + BuildTime_Mins * 60.0f + BuildTime_Seconds; }
};

// A building offered in the shop, with its build-menu row.
struct ShopV2_BuildingItemData {
  std::shared_ptr<const BuildMenu_ItemDefinition> ItemDefinition;
};

}  // namespace ashvale
