#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/RangeI.h"

namespace ashvale {

class ExcelTextDataObject;

// The columns of "_Data_DailyQuests", by position.
enum class _Data_DailyQuests : std::int32_t {
  Quest_ID = 0,
  Level_Range = 1,
  Weight = 2,
  Requested_Item_ID = 3,
  Requested_Amount_Range = 4,
  Reward_1_ID = 5,
  Reward_1_Amount = 6,
  Bonus_Chance = 7,
  Bonus_Reward_ID = 8,
  Bonus_Reward_Amount = 9,
};

// One quest row of the sheet. The loot tables are named here; the manager asks the game which
// templates they can drop.
struct DailyQuestData {
  std::string questId;
  std::optional<RangeI> levelRange;
  std::int32_t weight = 0;
  std::string requestedItemId;
  std::optional<RangeI> requestItemCount;
  std::string rewardLootID;
  std::int32_t rewardItemCount = 0;
  float bonusChance = 0.0f;
  std::string bonusLootID;
  std::int32_t bonusItemCount = 0;
};

// The sheet's rows in sheet order and by id, with what was wrong with them. A row with an empty id
// or an id seen before is dropped with an error naming the sheet and the row.
struct DailyQuestSheet {
  static constexpr const char* DATA_FILE_NAME = "_Data_DailyQuests";

  std::vector<DailyQuestData> allData;
  std::map<std::string, std::size_t> dataById;  // index into allData
  std::vector<std::string> errors;

  const DailyQuestData* Find(const std::string& questId) const;
  // None for a missing sheet (reported as an error).
  static DailyQuestSheet Load(const ExcelTextDataObject* sheet);
};

}  // namespace ashvale
