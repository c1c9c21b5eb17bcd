#include "ui/PopupFactory.h"

#include "ui/ModalGeneric1ButtonDefinition.h"
#include "ui/PopupManager.h"

namespace ashvale {

void PopupFactory::ShowGenericNetworkError() {
  PopupManager::Show(
      ModalGeneric1ButtonDefinition::Presets::Simple1Button(kNetworkErrorTitleTerm, kNetworkErrorBodyTerm, "", true),
      PopupAdditionMode::ENQUEUE);
}

}  // namespace ashvale
