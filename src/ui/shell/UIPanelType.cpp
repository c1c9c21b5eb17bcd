/*
 * Turns a panel kind into its enumerator's name, which the shell puts in its error messages about
 * roots and layouts.
 */
#include "ui/shell/UIPanelType.h"

namespace ashvale {

const char* ToString(UIPanelType type) {
  switch (type) {
    case UIPanelType::NGUI_HUD:
      return "NGUI_HUD";
    case UIPanelType::NGUI_Modal:
      return "NGUI_Modal";
    case UIPanelType::NGUI_Panel:
      return "NGUI_Panel";
    case UIPanelType::UGUI_HUD:
      return "UGUI_HUD";
    case UIPanelType::UGUI_Modal:
      return "UGUI_Modal";
    case UIPanelType::UGUI_UpgradedModal:
      return "UGUI_UpgradedModal";
    case UIPanelType::UGUI_Canvas:
      return "UGUI_Canvas";
    case UIPanelType::UGUI_Tooltip:
      return "UGUI_Tooltip";
    case UIPanelType::UGUI_Tometip_DensUI:
      return "UGUI_Tometip_DensUI";
    case UIPanelType::UGUI_DragonMissions:
      return "UGUI_DragonMissions";
  }
  // Reached only by a value outside the enumerators, such as 10 cast to the type.
  return "?";
}

}  // namespace ashvale
