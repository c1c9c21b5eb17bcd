#pragma once

#include <cstdint>

namespace ashvale {

// The house menu's tabs, in the order of their template; NUM_BEHAVIORS stands for no tab.
enum class DragonHouseMenuTabType : std::int32_t {
  Inventory = 0,
  Gacha = 1,
  DailyDeals = 2,
  Shop = 3,
  IAP = 4,
  NUM_BEHAVIORS = 5
};

// Where the house menu was opened from.
enum class DragonHouseMenuContext : std::int32_t { Camp = 0, Event = 1, Level = 2, WorldMap = 3 };

}  // namespace ashvale
