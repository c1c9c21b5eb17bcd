/*
 * Fills a static set of names from the sheet rows, replacing it on each load rather than merging.
 */
#include "economy/LootTableRollLogicOverrideList.h"

namespace ashvale {

std::unordered_set<std::string> LootTableRollLogicOverrideList::RollLogicOverrideLootTables;

void LootTableRollLogicOverrideList::LoadRollLogicOverrideList(const ExcelTextDataObject* sheet) {
  RollLogicOverrideLootTables.clear();
  if (sheet == nullptr) return;
  for (const ExcelRowData& row : sheet->Rows) {
    // The check comes before the read of cell 0; repeated names collapse in the set.
    if (row.HasValue(static_cast<std::int32_t>(_Data_Loot_Logic_Override_List::Loot_Table_Name))) {
      RollLogicOverrideLootTables.insert(row.Data[0].Data);
    }
  }
}

}  // namespace ashvale
