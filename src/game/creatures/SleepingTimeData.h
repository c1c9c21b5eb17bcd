#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "core/ExcelRowData.h"

namespace ashvale {

class ExcelTextDataObject;

// One row of the sheet "_Data_SleepingTime": from a star threshold on, the base work capacities
// (four variants), sleeping times (three) and gem skip costs (four) of that mastery tier. A star
// count maps to a mastery level (the thresholds it reached) and to the first row whose threshold is
// above it. The rows are read by column position and kept in sheet order (ascending thresholds).
class SleepingTimeData {
 public:
  enum class WorkCapacityVariant : std::int32_t { VeryLow = 0, Low = 1, Mid = 2, High = 3 };
  enum class SleepingTimeVariant : std::int32_t { Low = 0, Mid = 1, High = 2 };

  static constexpr std::string_view k_DataResourceFileName = "_Data_SleepingTime";

  std::int32_t StarThreshold = 0;
  std::int32_t VeryLowActionCount = 0;
  std::int32_t LowActionCount = 0;
  std::int32_t MidActionCount = 0;
  std::int32_t HighActionCount = 0;
  std::int32_t LowSleepingTime = 0;
  std::int32_t MidSleepingTime = 0;
  std::int32_t HighSleepingTime = 0;
  std::int32_t VeryLowGemSkipCost = 0;
  std::int32_t LowGemSkipCost = 0;
  std::int32_t MidGemSkipCost = 0;
  std::int32_t HighGemSkipCost = 0;

  SleepingTimeData() = default;
  explicit SleepingTimeData(const ExcelRowData& row);

  // Loads the named sheet in place of the rows held; false (with an error line) without the sheet.
  static bool LoadData();
  static void LoadData(const ExcelTextDataObject& sheet);
  static const std::vector<SleepingTimeData>& Rows();
  static void Clear();

  static std::int32_t GetMasteryLevel(std::int32_t starCount);
  static void GetMasteryLevelDataFromStarCount(std::int32_t starCount, std::int32_t& masteryLevel,
                                               std::int32_t& progressInTier, std::int32_t& pointsInTier);
  // The first row whose threshold is above the star count, else the last row. An empty sheet
  // answers a row of zeros (with an error line) rather than reading past the list.
  static SleepingTimeData GetDataAtLevel(std::int32_t starCount);
  static std::int32_t GetSleepingTimeAtStarCount(std::int32_t starCount, SleepingTimeVariant variant);
  static std::int32_t GetBaseWorkCapacityAtStarCount(std::int32_t starCount, WorkCapacityVariant variant);
  // The row at that position (0-based); a position outside the rows answers 0 (with an error line).
  static std::int32_t GetBaseWorkCapacityAtMasteryLevel(std::int32_t masteryLevel, WorkCapacityVariant variant);
  static std::int32_t GetGemSkipCost(std::int32_t starCount, WorkCapacityVariant variant);

 private:
  std::int32_t ActionCount(WorkCapacityVariant variant) const;
  static std::vector<SleepingTimeData>& Table();
};

}  // namespace ashvale
