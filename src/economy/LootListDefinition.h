#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/ExcelTextDataObject.h"
#include "core/UberDictionary.h"
#include "economy/LootTable.h"

namespace ashvale {

// The columns of the loot-list sheet.
enum class _Data_Loot_Lists : std::int32_t {
  List_ID = 0,
  Item_1 = 1,
  Count_1 = 2,
  Item_2 = 3,
  Count_2 = 4,
  Item_3 = 5,
  Count_3 = 6,
  Item_4 = 7,
  Count_4 = 8,
  Item_5 = 9,
  Count_5 = 10,
};

// A named fixed list of items with counts: the bonus loot of taps and the contents of loot bundles.
class LootListDefinition {
 public:
  // One item of a list (the board reads it as its ItemAmountPair).
  struct ItemAmountPair {
    std::string ItemID;
    std::int32_t Count = 0;
  };

  static constexpr std::string_view k_DataResourceFileName = "_Data_Loot_Lists";
  static constexpr std::size_t k_maxItems = 5;

  // List id -> list.
  static UberDictionary<std::string, std::shared_ptr<LootListDefinition>> Definitions;

  std::vector<ItemAmountPair> Items;

  // Adds every row with an id: its pairs in order up to the first empty item cell (an empty count is
  // 1). A second row of an id fails the load (DuplicateKey); a missing sheet fails it (MissingSheet).
  [[nodiscard]] static LootDataLoadResult LoadPredefinedBundles(const ExcelTextDataObject* sheet);
  // The list of that id, or none.
  static std::shared_ptr<LootListDefinition> Find(std::string_view listId);
};

}  // namespace ashvale
