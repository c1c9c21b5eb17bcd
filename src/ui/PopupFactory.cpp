/*
 * Builds definitions for two ready-made dialogs and passes them to PopupManager with a fitting
 * addition mode.
 */
#include "ui/PopupFactory.h"

#include <utility>

#include "platform/engine/EngineLog.h"
#include "ui/dialogs/ModalGeneric1ButtonDefinition.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/localisation/ScriptLocalization.h"

namespace ashvale {

void PopupFactory::ShowGenericNetworkError() {
  PopupManager::Show(
      ModalGeneric1ButtonDefinition::Presets::Simple1Button(ScriptLocalization::Get(kNetworkErrorTitleTerm),
                                                            ScriptLocalization::Get(kNetworkErrorBodyTerm)),
      PopupAdditionMode::ENQUEUE);
}

void PopupFactory::ShowBuyTimePopup(std::function<void()> onPurchase, std::function<void()> onCancel) {
  // Both actions are checked before either is moved into the definition, so a single missing one
  // is enough to show nothing.
  if (!onPurchase || !onCancel) {
    platform::EngineLog::LogError("Tried to show 'ModalBuyTime' while not in a challenge level!");
    return;
  }
  auto definition = ModalDialogDefinition::Create(kBuyTimeDialogId);
  definition->SetExternalTapClose(false).SetCallbacks(std::move(onPurchase), std::move(onCancel));
  // STACK opens the dialog at once, even while others are open or queued.
  PopupManager::Show(std::move(definition), PopupAdditionMode::STACK);
}

}  // namespace ashvale
