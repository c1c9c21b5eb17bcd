/*
 * Copies star goal progress between a level's goals and its save records, with the local id as the
 * only link, so the order of the records does not matter.
 */
#include "game/LevelGoalRecords.h"

#include "game/Goal.h"
#include "game/LevelData.h"

namespace ashvale {

std::vector<SaveData_Goal> LevelGoalRecords::Export(const LevelData& level) {
  std::vector<SaveData_Goal> records;
  for (const LevelData::GoalPtr& goal : level.AllStarGoals()) {
    if (!goal) continue;
    SaveData_Goal record;
    record.m_localID = goal->LocalID;
    record.m_timesDoneSoFar = goal->TimesDoneSoFar;
    record.m_completed = goal->m_completed;
    record.m_everViewed = goal->EverViewed;
    records.push_back(std::move(record));
  }
  return records;
}

void LevelGoalRecords::Restore(LevelData& level, const std::vector<SaveData_Goal>& goals) {
  const LevelData::GoalList all = level.AllStarGoals();
  for (const SaveData_Goal& record : goals) {
    // A record without an id cannot be matched; goals that no record names keep their present
    // progress.
    if (!record.m_localID) continue;
    for (const LevelData::GoalPtr& goal : all) {
      if (!goal || goal->LocalID != *record.m_localID) continue;
      goal->TimesDoneSoFar = record.m_timesDoneSoFar;
      goal->m_completed = record.m_completed;
      goal->EverViewed = record.m_everViewed;
      // Comes after the restored values are set, so the text is updated from them.
      goal->UpdateCountText();
      break;
    }
  }
}

}  // namespace ashvale
