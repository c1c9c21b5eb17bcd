#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/UberDictionary.h"

namespace ashvale {

class ExcelRowData;
class ExcelTextDataObject;

// The columns of "_Data_Cinematics".
enum class _Data_Cinematics : std::int32_t {
  Cinematics_ID = 0,
  Screen_Takeover_ID = 1,
  Timing = 2,
  ScreenPositionX = 3,
  ScreenPositionY = 4,
  Zoom = 5,
  Target_Name = 6,
  Level_ID = 7,
  Transition_Duration = 8,
  Cinematic_Duration = 9,
  Custom_Call = 10,
};

struct CinematicsDataLoadResult {
  bool ok = true;
  std::string message;
  int rowsLoaded = 0;
};

// One ready-made cinematic of the cinematics sheet: a camera move and zoom to a point, a named target
// or a level's world-map location, held for a while; or a full-screen takeover the player closes.
class CinematicsData {
 public:
  enum class Timing : std::int32_t { Before = 0, After = 1 };

  static constexpr std::string_view k_DataResourceFileName = "_Data_Cinematics";

  std::string ID;
  std::string screenTakeoverId;  // a built-in resource shown full screen; empty: a camera cinematic
  Timing CinematicsTiming = Timing::Before;
  float ScreenPositionX = 0.0f;
  float ScreenPositionY = 0.0f;
  float Zoom = 0.0f;  // orthographic size to zoom to; below 1: no zoom
  std::string TargetName;
  std::string LevelId;
  float TransitionDuration = 0.0f;
  float CinematicDuration = 0.0f;  // 0: it does not end by itself
  std::string CustomAnimationId;

  static UberDictionary<std::string, std::shared_ptr<CinematicsData>>& CinematicsDefinitions();

  // Every row with an id (replacing what an earlier load read); a missing sheet or an id named twice
  // fails the load.
  [[nodiscard]] static CinematicsDataLoadResult LoadData();
  [[nodiscard]] static CinematicsDataLoadResult LoadData(const ExcelTextDataObject& sheet);
  // The row as a cinematic; none for a row without an id.
  static std::shared_ptr<CinematicsData> LoadRow(const ExcelRowData& row);
};

}  // namespace ashvale
