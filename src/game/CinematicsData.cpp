/*
 * Reads the cinematics sheet into a shared dictionary keyed by cinematic id. LoadData finds the
 * sheet and passes it to the overload that clears the dictionary and adds one entry per row, while
 * LoadRow turns the cells of a row into fields. Failures come back in the result and are not
 * thrown here.
 */
#include "game/CinematicsData.h"

#include <cstdlib>
#include <utility>

#include "assets/PrefabDB.h"
#include "core/ExcelRowData.h"
#include "core/ExcelTextDataObject.h"

namespace ashvale {
namespace {

// A row may be shorter than the column list; a missing cell reads as an empty text.
std::string Text(const ExcelRowData& row, _Data_Cinematics column) {
  const auto index = static_cast<std::int32_t>(column);
  return row.HasColumn(index) ? row.Data[static_cast<std::size_t>(index)].Data : std::string();
}

// A decimal cell; 0 when empty or not a number.
float Number(const ExcelRowData& row, _Data_Cinematics column) {
  const std::string text = Text(row, column);
  if (text.empty()) return 0.0f;
  char* end = nullptr;
  const float value = std::strtof(text.c_str(), &end);
  // strtof leaves end at the start when it reads no number. Trailing text is ignored, so "1.5x"
  // gives 1.5.
  return end == text.c_str() ? 0.0f : value;
}

}  // namespace

UberDictionary<std::string, std::shared_ptr<CinematicsData>>& CinematicsData::CinematicsDefinitions() {
  static UberDictionary<std::string, std::shared_ptr<CinematicsData>> definitions("Cinematics Definitions",
                                                                                  "CinematicsData");
  return definitions;
}

std::shared_ptr<CinematicsData> CinematicsData::LoadRow(const ExcelRowData& row) {
  // A row without an id is skipped by the loader, not treated as an error.
  std::string id = Text(row, _Data_Cinematics::Cinematics_ID);
  if (id.empty()) return nullptr;
  auto data = std::make_shared<CinematicsData>();
  data->ID = std::move(id);
  data->screenTakeoverId = Text(row, _Data_Cinematics::Screen_Takeover_ID);
  // Only the exact text "After" selects After; an empty cell or another spelling means Before.
  data->CinematicsTiming = Text(row, _Data_Cinematics::Timing) == "After" ? Timing::After : Timing::Before;
  data->ScreenPositionX = Number(row, _Data_Cinematics::ScreenPositionX);
  data->ScreenPositionY = Number(row, _Data_Cinematics::ScreenPositionY);
  data->Zoom = Number(row, _Data_Cinematics::Zoom);
  data->TargetName = Text(row, _Data_Cinematics::Target_Name);
  data->LevelId = Text(row, _Data_Cinematics::Level_ID);
  data->TransitionDuration = Number(row, _Data_Cinematics::Transition_Duration);
  data->CinematicDuration = Number(row, _Data_Cinematics::Cinematic_Duration);
  data->CustomAnimationId = Text(row, _Data_Cinematics::Custom_Call);
  return data;
}

CinematicsDataLoadResult CinematicsData::LoadData() {
  const auto sheet = PrefabDB::GetAsset<ExcelTextDataObject>(k_DataResourceFileName);
  if (!sheet) return {false, "The data sheet " + std::string(k_DataResourceFileName) + " is missing", 0};
  return LoadData(*sheet);
}

CinematicsDataLoadResult CinematicsData::LoadData(const ExcelTextDataObject& sheet) {
  CinematicsDataLoadResult result;
  auto& definitions = CinematicsDefinitions();
  // Cleared only once a sheet is at hand, so a missing sheet leaves the earlier definitions in
  // place. A load that stops at a duplicate keeps the rows added before it.
  definitions.Clear();
  for (const ExcelRowData& row : sheet.Rows) {
    std::shared_ptr<CinematicsData> data = LoadRow(row);
    if (!data) continue;
    if (definitions.ContainsKey(data->ID))
      return {false, "The cinematic " + data->ID + " has two rows in " + std::string(k_DataResourceFileName),
              result.rowsLoaded};
    // Copied first because the next line moves data away, and the order in which arguments are
    // prepared is not fixed.
    const std::string id = data->ID;
    definitions.Add(id, std::move(data));
    ++result.rowsLoaded;
  }
  return result;
}

}  // namespace ashvale
