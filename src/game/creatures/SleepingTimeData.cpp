/*
 * Turns a balancing sheet into one static table and answers tier questions about a star count from
 * it. The lookups need LoadData first; on an empty table the time, capacity and cost getters
 * answer 0. Mastery levels count the thresholds reached, while GetDataAtLevel picks the row still
 * ahead, from which the star-count getters read their column. The scans stop at the first
 * threshold above the count, so they depend on ascending rows.
 */
#include "game/creatures/SleepingTimeData.h"

#include <exception>
#include <string>

#include "assets/PrefabDB.h"
#include "core/ExcelCellData.h"
#include "core/ExcelTextDataObject.h"
#include "platform/engine/EngineLog.h"

namespace ashvale {
namespace {

// A missing column is logged by the row and reads 0, as does a cell that is not a number.
std::int32_t IntAt(const ExcelRowData& row, std::int32_t column) {
  const ExcelCellData* cell = row.Item(column);
  if (cell == nullptr || !cell->HasValue()) return 0;
  try {
    return cell->Int32();
  } catch (const std::exception& error) {
    platform::EngineLog::LogError("Sleeping time data: column " + std::to_string(column) + " is not a number: " +
                                  error.what());
    return 0;
  }
}

}  // namespace

// Position alone decides the meaning: 0 is the threshold, 1 to 4 the capacities, 5 to 7 the times
// and 8 to 11 the costs. A column inserted in the sheet shifts the fields after it.
SleepingTimeData::SleepingTimeData(const ExcelRowData& row)
    : StarThreshold(IntAt(row, 0)),
      VeryLowActionCount(IntAt(row, 1)),
      LowActionCount(IntAt(row, 2)),
      MidActionCount(IntAt(row, 3)),
      HighActionCount(IntAt(row, 4)),
      LowSleepingTime(IntAt(row, 5)),
      MidSleepingTime(IntAt(row, 6)),
      HighSleepingTime(IntAt(row, 7)),
      VeryLowGemSkipCost(IntAt(row, 8)),
      LowGemSkipCost(IntAt(row, 9)),
      MidGemSkipCost(IntAt(row, 10)),
      HighGemSkipCost(IntAt(row, 11)) {}

std::vector<SleepingTimeData>& SleepingTimeData::Table() {
  static std::vector<SleepingTimeData> rows;
  return rows;
}

const std::vector<SleepingTimeData>& SleepingTimeData::Rows() {
  return Table();
}

void SleepingTimeData::Clear() {
  Table().clear();
}

bool SleepingTimeData::LoadData() {
  const auto sheet = PrefabDB::GetAsset<ExcelTextDataObject>(k_DataResourceFileName);
  if (!sheet) {
    platform::EngineLog::LogError("The data sheet " + std::string(k_DataResourceFileName) + " is missing");
    return false;
  }
  LoadData(*sheet);
  return true;
}

void SleepingTimeData::LoadData(const ExcelTextDataObject& sheet) {
  // Built aside and moved in at the end, so a reload replaces the rows instead of appending, and
  // references into the old rows end there.
  std::vector<SleepingTimeData> rows;
  rows.reserve(sheet.Rows.size());
  for (const ExcelRowData& row : sheet.Rows) rows.emplace_back(row);
  Table() = std::move(rows);
}

// With thresholds 0, 10 and 30, a count of 12 passes 0 and 10 and gives level 2; 30 itself counts
// as reached and gives 3.
std::int32_t SleepingTimeData::GetMasteryLevel(std::int32_t starCount) {
  std::int32_t level = 0;
  for (const SleepingTimeData& row : Table()) {
    if (row.StarThreshold > starCount) break;
    ++level;
  }
  return level;
}

// With thresholds 0, 10 and 30, a count of 12 gives level 2, progress 12 - 10 = 2 and a tier of 30
// - 10 = 20 points. Past the last threshold no tier is left: 35 gives level 3, progress 5 and 0
// points, so check the points before dividing by them.
void SleepingTimeData::GetMasteryLevelDataFromStarCount(std::int32_t starCount, std::int32_t& masteryLevel,
                                                        std::int32_t& progressInTier, std::int32_t& pointsInTier) {
  masteryLevel = 0;
  std::int32_t previous = 0;
  pointsInTier = 0;
  for (const SleepingTimeData& row : Table()) {
    if (row.StarThreshold > starCount) {
      pointsInTier = row.StarThreshold - previous;
      break;
    }
    previous = row.StarThreshold;
    ++masteryLevel;
  }
  progressInTier = starCount - previous;
}

SleepingTimeData SleepingTimeData::GetDataAtLevel(std::int32_t starCount) {
  if (Table().empty()) {
    platform::EngineLog::LogError("No sleeping time data to look up " + std::to_string(starCount) + " stars in");
    return {};
  }
  for (const SleepingTimeData& row : Table())
    if (row.StarThreshold > starCount) return row;
  return Table().back();
}

std::int32_t SleepingTimeData::GetSleepingTimeAtStarCount(std::int32_t starCount, SleepingTimeVariant variant) {
  const SleepingTimeData row = GetDataAtLevel(starCount);
  switch (variant) {
    case SleepingTimeVariant::Low:
      return row.LowSleepingTime;
    case SleepingTimeVariant::Mid:
      return row.MidSleepingTime;
    case SleepingTimeVariant::High:
      return row.HighSleepingTime;
  }
  return 0;
}

std::int32_t SleepingTimeData::ActionCount(WorkCapacityVariant variant) const {
  switch (variant) {
    case WorkCapacityVariant::VeryLow:
      return VeryLowActionCount;
    case WorkCapacityVariant::Low:
      return LowActionCount;
    case WorkCapacityVariant::Mid:
      return MidActionCount;
    case WorkCapacityVariant::High:
      return HighActionCount;
  }
  return 0;
}

std::int32_t SleepingTimeData::GetBaseWorkCapacityAtStarCount(std::int32_t starCount, WorkCapacityVariant variant) {
  return GetDataAtLevel(starCount).ActionCount(variant);
}

std::int32_t SleepingTimeData::GetBaseWorkCapacityAtMasteryLevel(std::int32_t masteryLevel,
                                                                 WorkCapacityVariant variant) {
  // The level reached past the last threshold equals the row count and so lands here, whereas the
  // star-count lookup stays on the last row.
  if (masteryLevel < 0 || static_cast<std::size_t>(masteryLevel) >= Table().size()) {
    platform::EngineLog::LogError("No sleeping time data at mastery level " + std::to_string(masteryLevel));
    return 0;
  }
  return Table()[static_cast<std::size_t>(masteryLevel)].ActionCount(variant);
}

std::int32_t SleepingTimeData::GetGemSkipCost(std::int32_t starCount, WorkCapacityVariant variant) {
  const SleepingTimeData row = GetDataAtLevel(starCount);
  switch (variant) {
    case WorkCapacityVariant::Low:
      return row.LowGemSkipCost;
    case WorkCapacityVariant::Mid:
      return row.MidGemSkipCost;
    case WorkCapacityVariant::High:
      return row.HighGemSkipCost;
    case WorkCapacityVariant::VeryLow:
      break;
  }
  // Also the answer for a value outside the enum, where ActionCount gives 0.
  return row.VeryLowGemSkipCost;
}

}  // namespace ashvale
