#pragma once

#include <string>
#include <string_view>
#include <unordered_set>

#include "core/ExcelTextDataObject.h"

namespace ashvale {

// The columns of the weighted-roll sheet.
enum class _Data_Loot_Logic_Override_List : std::int32_t {
  Loot_Table_Name = 0,
};

// The loot tables whose ordered roll is replaced by the weighted roll.
class LootTableRollLogicOverrideList {
 public:
  static constexpr std::string_view k_DataResourceFileName = "_Data_Loot_Logic_Override_List";

  static std::unordered_set<std::string> RollLogicOverrideLootTables;

  // Clears the set, then adds every non-empty table name of the sheet (none: the set stays empty).
  static void LoadRollLogicOverrideList(const ExcelTextDataObject* sheet);
};

}  // namespace ashvale
