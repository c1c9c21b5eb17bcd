#pragma once

// Host tests that play a level with a start tip read it as a player does: each frame, a standard
// tip on screen gets the confirming tap on its page.

#include "game/tips/TomeTipDialogs.h"
#include "game/tips/table/TomeTipManager.h"
#include "support/DialogScene.h"
#include "ui/dialogs/ModalDialogCounter.h"

namespace host_test {

inline void ConfirmShownTip() {
  if (auto* tip = testing_support::ShownDialog<ashvale::NGUI_TomeTip>()) tip->Tapped();
}

// A tip is queued, or a dialog still counts as open (a read tip fading out takes no touches yet).
inline bool TipOrDialogUp() {
  return ashvale::TomeTipManager::AnyTutorialShowing() || ashvale::ModalDialogCounter::AreAnyPopupsShowing();
}

}  // namespace host_test
