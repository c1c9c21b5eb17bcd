/*
 * Turns the loot-list sheet into shared lists that are looked up by id. LoadPredefinedBundles goes
 * row by row, builds each list in full and then adds it to the static Definitions, where Find
 * looks. Loading adds to what is there and clears nothing; Find answers null for an id until its
 * row has been loaded.
 */
#include "economy/LootListDefinition.h"

#include "core/DebugSwitches.h"
#include "core/ErrorReporting.h"
#include "core/SheetTextUtils.h"

namespace ashvale {

UberDictionary<std::string, std::shared_ptr<LootListDefinition>> LootListDefinition::Definitions("Definitions",
                                                                                                 "LootListDefinition");

LootDataLoadResult LootListDefinition::LoadPredefinedBundles(const ExcelTextDataObject* sheet) {
  if (sheet == nullptr) return LootDataLoadResult::MissingSheet(k_DataResourceFileName);
  LootDataLoadResult result;
  const std::string sheetName = sheet->Name.empty() ? std::string(k_DataResourceFileName) : sheet->Name;
  std::int32_t line = 0;
  for (const ExcelRowData& row : sheet->Rows) {
    // Counted before the skip so that reports give the row's position in the sheet's rows,
    // starting at 1.
    ++line;
    if (!row.HasValue(static_cast<std::int32_t>(_Data_Loot_Lists::List_ID))) {
      ++result.rowsSkipped;
      continue;
    }
    const std::string id = row.Data[0].Data;
    auto list = std::make_shared<LootListDefinition>();
    for (std::size_t pair = 0; pair < k_maxItems; ++pair) {
      // Pairs sit side by side after the id: pair 0 is read from columns 1 and 2, pair 4 from
      // columns 9 and 10.
      const auto itemColumn = static_cast<std::int32_t>(1 + 2 * pair);
      if (!row.HasValue(itemColumn)) break;
      const std::string countText = row.HasColumn(itemColumn + 1) ? row.Data[itemColumn + 1].Data : std::string();
      std::int32_t count = 1;
      if (!countText.empty()) {
        const auto parsed = SheetTextUtils::ParseInt32(countText);
        // An unreadable count keeps its item in the list with 0, and the pairs after it are still
        // read.
        count = parsed.value_or(0);
        if (!parsed) {
          const std::string column = "Count_" + std::to_string(pair + 1);
          ErrorReporting::RecordException(
              "SheetDataError",
              "Sheet '" + sheetName + "' line " + std::to_string(line) + " list [" + id + "] " + column + ": '" +
                  countText + "' is not a whole number; the count is 0",
              ErrorKeys{{"sheet", sheetName}, {"line", std::to_string(line)}, {"row", id}, {"column", column}});
        }
      }
      list->Items.push_back(ItemAmountPair{row.Data[static_cast<std::size_t>(itemColumn)].Data, count});
    }
    if (Definitions.ContainsKey(id)) {
      // With the switch on, a repeated id is skipped and loading goes on; otherwise the load ends
      // here, and the lists added from earlier rows stay in Definitions.
      if (DEBUG::CheckForMissingOrDupedKeys) {
        ++result.rowsSkipped;
        continue;
      }
      result.code = LootDataLoadResult::Code::DuplicateKey;
      result.message =
          "Sheet '" + sheetName + "' line " + std::to_string(line) + ": the loot list [" + id + "] is defined twice";
      ErrorReporting::RecordException("SheetDataError", result.message,
                                      ErrorKeys{{"sheet", sheetName}, {"line", std::to_string(line)}, {"row", id}});
      return result;
    }
    Definitions.Add(id, list);
    ++result.rowsLoaded;
  }
  return result;
}

std::shared_ptr<LootListDefinition> LootListDefinition::Find(std::string_view listId) {
  const auto* found = Definitions.Find(std::string(listId));
  return found != nullptr ? *found : nullptr;
}

}  // namespace ashvale
