/*
 * Builds the definition of the victory banner, taking over the texts and the callback by move.
 */
#include "ui/dialogs/VictoryPopupDialogDefinition.h"

#include <utility>

namespace ashvale {

VictoryPopupDialogDefinition::VictoryPopupDialogDefinition(std::string titleText, std::string descriptionText,
                                                           std::function<void()> onPopupHidden)
    : ModalDialogDefinition(kPrefabName), m_titleText(std::move(titleText)),
      m_descriptionText(std::move(descriptionText)), m_onPopupHidden(std::move(onPopupHidden)) {
  // These are members of the base, so they are assigned after its constructor has run.
  ObscureScreen = false;
  CloseWithBackButton = true;
  CloseWithExternalTap = true;
}

}  // namespace ashvale
