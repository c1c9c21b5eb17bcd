#pragma once

// Host tests that play a level with a start tip read it as a player does: each frame, a standard
// tip on screen gets the confirming tap on its page.

#include "game/tips/TomeTipDialogs.h"
#include "support/DialogScene.h"

namespace host_test {

inline void ConfirmShownTip() {
  if (auto* tip = testing_support::ShownDialog<ashvale::NGUI_TomeTip>()) tip->Tapped();
}

}  // namespace host_test
