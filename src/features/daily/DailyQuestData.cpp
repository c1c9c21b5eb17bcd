/*
 * Turns the quest sheet into typed rows and an index by id. Load walks the rows in order, reads
 * cells through helpers that give a default for an absent cell, and collects errors in the result
 * instead of stopping. The index stores positions, not pointers, so it stays right when allData
 * grows or the sheet is copied.
 */
#include "features/daily/DailyQuestData.h"

#include <string>

#include "core/ExcelTextDataObject.h"

namespace ashvale {
namespace {

const ExcelCellData* Cell(const ExcelRowData& row, _Data_DailyQuests column) {
  return row.Item(static_cast<std::int32_t>(column));
}

std::string Text(const ExcelRowData& row, _Data_DailyQuests column) {
  const ExcelCellData* cell = Cell(row, column);
  return cell ? cell->String() : std::string();
}

std::int32_t Int(const ExcelRowData& row, _Data_DailyQuests column) {
  const ExcelCellData* cell = Cell(row, column);
  return cell ? cell->Int32() : 0;
}

// An absent cell and a cell that yields no range come out the same: no value.
std::optional<RangeI> Range(const ExcelRowData& row, _Data_DailyQuests column) {
  const ExcelCellData* cell = Cell(row, column);
  return cell ? cell->RangeI() : std::nullopt;
}

}  // namespace

const DailyQuestData* DailyQuestSheet::Find(const std::string& questId) const {
  const auto found = dataById.find(questId);
  // Points into allData, so it must not be kept past a change to that vector or the sheet's end.
  return found == dataById.end() ? nullptr : &allData[found->second];
}

DailyQuestSheet DailyQuestSheet::Load(const ExcelTextDataObject* sheet) {
  DailyQuestSheet result;
  if (!sheet) {
    // Returning here leaves this as the only error, without the one about having no quest rows.
    result.errors.push_back(std::string("the sheet ") + DATA_FILE_NAME + " is missing");
    return result;
  }
  for (std::size_t index = 0; index < sheet->Rows.size(); ++index) {
    const ExcelRowData& row = sheet->Rows[index];
    const std::string where = std::string(DATA_FILE_NAME) + " row " + std::to_string(index + 1);
    DailyQuestData data;
    data.questId = Text(row, _Data_DailyQuests::Quest_ID);
    if (data.questId.empty()) {
      result.errors.push_back(where + ": Quest_ID is empty; the row is dropped");
      continue;
    }
    // The first row with an id wins; later ones do not overwrite it.
    if (result.dataById.contains(data.questId)) {
      result.errors.push_back(where + ": Quest_ID " + data.questId + " is used before; the row is dropped");
      continue;
    }
    data.levelRange = Range(row, _Data_DailyQuests::Level_Range);
    data.weight = Int(row, _Data_DailyQuests::Weight);
    data.requestedItemId = Text(row, _Data_DailyQuests::Requested_Item_ID);
    data.requestItemCount = Range(row, _Data_DailyQuests::Requested_Amount_Range);
    data.rewardLootID = Text(row, _Data_DailyQuests::Reward_1_ID);
    data.rewardItemCount = Int(row, _Data_DailyQuests::Reward_1_Amount);
    if (const ExcelCellData* chance = Cell(row, _Data_DailyQuests::Bonus_Chance)) data.bonusChance = chance->Float();
    data.bonusLootID = Text(row, _Data_DailyQuests::Bonus_Reward_ID);
    data.bonusItemCount = Int(row, _Data_DailyQuests::Bonus_Reward_Amount);
    // The size before the push is the new row's index: the third kept row gets 2, whatever was
    // dropped before it. The id is copied here, before the move below empties the row.
    result.dataById.emplace(data.questId, result.allData.size());
    result.allData.push_back(std::move(data));
  }
  // Also reached when each row was dropped, in which case it follows the rows' own errors.
  if (result.allData.empty()) result.errors.push_back(std::string("the sheet ") + DATA_FILE_NAME + " has no quest rows");
  return result;
}

}  // namespace ashvale
