#pragma once

#include <string>
#include <utility>

#include "features/dragon_house/menu/DragonHouseMenu_Types.h"
#include "ui/dialogs/ModalDialogDefinition.h"

namespace ashvale {

// The house menu's definition: where it was opened from, the tab asked for (NUM_BEHAVIORS: the
// dialog chooses), whether a refused gem price opened it, and the analytics breadcrumb. The dialog
// draws no game behind it and handles the back key itself.
class Component_UGUI_ModalDragonHouse_ModalDefinition final : public ModalDialogDefinition {
 public:
  static constexpr const char* k_templateName = "ModalDragonHouseMenu";
  using TabType = DragonHouseMenuTabType;

  Component_UGUI_ModalDragonHouse_ModalDefinition(DragonHouseMenuContext context, TabType overrideTab,
                                                  bool fromCannotAfford, std::string breadcrumb)
      : ModalDialogDefinition(k_templateName),
        Context(context),
        OverrideTab(overrideTab),
        ShowCannotAffordRedirect(fromCannotAfford),
        AnalyticsBreadcrumb(std::move(breadcrumb)) {
    EnableGameRendering = false;
    CloseWithBackButton = false;
  }

  DragonHouseMenuContext Context;
  TabType OverrideTab;
  bool ShowCannotAffordRedirect;
  std::string AnalyticsBreadcrumb;
};

}  // namespace ashvale
