#pragma once

// Host plays whose camp entry brings up the season's intro (once a season, with the season button's
// first showing) close it as a player does: each frame, an intro on screen gets its close.

#include "features/royal_pass/ui/Component_UGUI_ModalSeasonQuest.h"
#include "support/DialogScene.h"

namespace host_test {

// Whether an intro was on screen and closed.
inline bool CloseSeasonIntro() {
  auto* intro = testing_support::ShownDialog<ashvale::Component_UGUI_ModalSeasonIntro>();
  if (!intro) return false;
  intro->OnCloseClicked();
  return true;
}

}  // namespace host_test
