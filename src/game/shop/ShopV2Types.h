#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/CurrencyID.h"
#include "platform/engine/Math.h"
#include "save/records/SaveData_Shop.h"

namespace ashvale {

class MatchObjectDefinition;

// What a tab of the tabbed shop shows. NUM_BEHAVIORS stands for "no tab preferred".
enum class ShopV2_Tab_Behavior : std::int32_t {
  Egg = 0,
  Treasure = 1,
  Gems = 2,
  Build = 3,
  Vavu = 4,
  Boutique = 5,
  Level = 6,
  NUM_BEHAVIORS = 7,
};

// Where the tabbed shop was opened.
enum class ShopV2_Context : std::int32_t { Camp = 0, Event = 1, Level = 2, WorldMap = 3 };

// The filter of an item shop: which button's items it shows.
enum class ShopButtonID : std::int32_t { NONE = 0, ChestShop = 1, EggShop = 2, BoutiqueShop = 3 };

// The member named exactly by the text; none otherwise.
std::optional<ShopV2_Tab_Behavior> ShopV2TabBehaviorFromName(std::string_view name);
std::optional<ShopV2_Context> ShopV2ContextFromName(std::string_view name);
std::string_view ToString(ShopV2_Tab_Behavior behavior);

// Columns of "_Data_ShopV2_Tabs" and "_Data_ShopV2_Variants", read by position.
enum class _Data_ShopV2_Tabs : std::int32_t { Tab_ID = 0, Behavior = 1, Contexts = 2, StatsName = 3 };
enum class _Data_ShopV2_Variants : std::int32_t {
  VariantName = 0,
  ShopItemTags = 1,
  ShopItemOrderColumn = 2,
  BuildItemOrderColumn = 3,
};

// One tab of the tab table.
struct ShopV2TabData {
  std::string Id;
  ShopV2_Tab_Behavior Behavior = ShopV2_Tab_Behavior::Egg;
  std::vector<ShopV2_Context> Contexts;
  std::string StatsName;
};

// One layout variant: the extra shop tags it offers in the camp and the order columns it sorts by.
struct ShopV2VariantData {
  std::string Name;
  StringSet ShopItemTags;
  std::string ShopItemOrderColumn;
  std::string BuildItemOrderColumn;
};

// The data of ShopV2BasketUpdated: the object bought and where it flies from (no caller sets one).
struct BasketUpdateInfo {
  std::shared_ptr<const MatchObjectDefinition> MatchObjectDefinition;
  std::optional<platform::Vector3> Origin;
};

// The data of ShopV2ItemInfoPressed: the object the information popup describes, its price (no
// currency and 0 for an object not for sale) and what the popup's buy button does (none: no purchase).
struct ShopV2_ItemInfoParams {
  std::shared_ptr<const MatchObjectDefinition> MatchObjectDefinition;
  CurrencyID CostCurrency = static_cast<CurrencyID>(0);
  std::int32_t CostAmount = 0;
  std::function<void()> BuyButtonCallback;
};

// A list element of the tabbed shop whose icon can shake (the egg tab's jiggle).
class ShopV2JiggleTarget {
 public:
  virtual ~ShopV2JiggleTarget() = default;
  virtual void Jiggle(platform::Vector2 amount) = 0;
};

// A companion experiment record that nothing reads.
struct FreezeFrameExperimentData {
  bool Active = false;  // "active"
};

}  // namespace ashvale
