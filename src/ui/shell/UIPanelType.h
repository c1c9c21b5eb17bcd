#pragma once

#include <cstdint>

namespace ashvale {

// The kinds of UI panel root the shell keeps, one root each.
enum class UIPanelType : std::int32_t {
  NGUI_HUD = 0,
  NGUI_Modal = 1,
  NGUI_Panel = 2,
  UGUI_HUD = 3,
  UGUI_Modal = 4,
  UGUI_UpgradedModal = 5,
  UGUI_Canvas = 6,
  UGUI_Tooltip = 7,
  UGUI_Tometip_DensUI = 8,
  UGUI_DragonMissions = 9,
};
inline constexpr int kUIPanelTypeCount = 10;

// The device's aspect class.
enum class AspectRatio : std::int32_t { Undefined = 0, Aspect16x9 = 1, Aspect4x3 = 2 };

const char* ToString(UIPanelType type);
// The roots of the older toolkit (HUD, dialogs and full panels).
inline bool IsToolkitPanel(UIPanelType type) {
  return static_cast<int>(type) <= 2;
}

}  // namespace ashvale
