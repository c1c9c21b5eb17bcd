/*
 * Hands the template name to the base and moves the three callbacks into their fields, to be run
 * later.
 */
#include "ui/dialogs/ChallengeExitDefinition.h"

#include <utility>

namespace ashvale {

ChallengeExitDefinition::ChallengeExitDefinition(std::function<void()> onShopClicked,
                                                 std::function<void()> onTimeClicked,
                                                 std::function<void()> onExitClicked)
    : ModalDialogDefinition(kPrefabName), OnShopClicked(std::move(onShopClicked)),
      OnTimeClicked(std::move(onTimeClicked)), OnExitClicked(std::move(onExitClicked)) {
  // A base field, so it is set here rather than in the initialiser list.
  CloseWithExternalTap = false;
}

}  // namespace ashvale
