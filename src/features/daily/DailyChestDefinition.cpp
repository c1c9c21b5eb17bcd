/*
 * Holds the daily chests' cycle in one process-wide list, which the loader refills from the sheet
 * and the lookup reads by the number of chests received.
 */
#include "features/daily/DailyChestDefinition.h"

#include "core/ErrorReporting.h"
#include "core/ExcelTextDataObject.h"
#include "net/Logger.h"

namespace ashvale {
namespace {

Logger& Log() {
  static Logger& logger = Logger::Factory::Create("ashvale.DailyChestDefinition");
  return logger;
}

void ReportEmpty(const std::string& why) {
  const std::string message = std::string("Daily chests: ") + DailyChestDefinition::k_DataResourceFileName + " " + why +
                              "; no daily chest can be given";
  Log().Error(message);
  ErrorReporting::RecordException("DailyChestsDataException", message);
}

}  // namespace

std::vector<DailyChestDefinition>& DailyChestDefinition::Definitions() {
  static std::vector<DailyChestDefinition> definitions;
  return definitions;
}

std::size_t DailyChestDefinition::LoadDailyChestDefinitions(const ExcelTextDataObject* sheet) {
  std::vector<DailyChestDefinition>& definitions = Definitions();
  // Reloading invalidates pointers handed out by GetChestDefinitionAfterDays, so callers should
  // not keep them.
  definitions.clear();
  if (sheet == nullptr) {
    ReportEmpty("is missing");
    return 0;
  }
  for (const auto& row : sheet->Rows) {
    if (!row.HasValue(0)) continue;
    const ExcelCellData* chest = row.HasColumn(1) ? row.Item(1) : nullptr;
    // A row without a chest cell still takes its place in the cycle, with an empty id.
    definitions.push_back({chest ? chest->String() : std::string()});
  }
  if (definitions.empty()) ReportEmpty("has no rows");
  return definitions.size();
}

const DailyChestDefinition* DailyChestDefinition::GetChestDefinitionAfterDays(int n) {
  const std::vector<DailyChestDefinition>& definitions = Definitions();
  if (definitions.empty() || n < 0) return nullptr;
  // With 7 chests, n = 9 gives index 2. The negative check above must precede the cast, which
  // would turn -1 into a huge index.
  return &definitions[static_cast<std::size_t>(n) % definitions.size()];
}

}  // namespace ashvale
