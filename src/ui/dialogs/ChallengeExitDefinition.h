#pragma once

#include <functional>

#include "ui/dialogs/ModalDialogDefinition.h"

namespace ashvale {

// The exit choice of a challenge level ("ModalChallengeExit", not closed by an outside tap): to the
// shop, buy more time, or leave the level. Its screen comes with the challenge-level dialogs.
class ChallengeExitDefinition : public ModalDialogDefinition {
 public:
  static constexpr const char* kPrefabName = "ModalChallengeExit";

  ChallengeExitDefinition(std::function<void()> onShopClicked, std::function<void()> onTimeClicked,
                          std::function<void()> onExitClicked);

  std::function<void()> OnShopClicked;
  std::function<void()> OnTimeClicked;
  std::function<void()> OnExitClicked;
};

}  // namespace ashvale
