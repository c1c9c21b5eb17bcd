/*
 * Tells the player that the live event is offline and withdraws the notice when the timer service
 * is in order again. InitFromDefinition sets localised texts and keeps the confirm callback;
 * Update then polls about once a second. Button and poll both end in Hide, but only the button
 * runs the callback.
 */
#include "game/dialogs/Component_NGUI_ModalDialogOfflineBlocker.h"

#include <string>

#include "app/ServiceLocator.h"
#include "core/ITimerService.h"
#include "core/TextFormat.h"
#include "game/dialogs/DialogCallbacks.h"
#include "platform/engine/Engine.h"
#include "ui/localisation/ScriptLocalization.h"
#include "ui/widgets/UIUtils.h"

namespace ashvale {
namespace {

// The term's text with the event's name in place of "{0}"; a text that is no format keeps its words.
std::string EventTitle(const std::string& eventName) {
  const std::string term = ScriptLocalization::Get("Script/Event_Title");
  try {
    return TextFormat::Format(term, eventName);
  } catch (const FormatError&) {
    // A malformed translation must not stop the filling, so the exception ends here.
    return term;
  }
}

}  // namespace

void Component_NGUI_ModalDialogOfflineBlocker::InitFromDefinition(
    const std::shared_ptr<ModalDialogDefinition>& definition) {
  NGUI_ModalDialog::InitFromDefinition(definition);
  // Without a definition the callback is empty, and the button then has only the hiding to do.
  _confirmCallback = definition ? definition->ConfirmCallback : nullptr;
  UIUtils::SafeSetText(Title, EventTitle(GameHooks().LiveEventName()));
  UIUtils::SafeSetText(Description, ScriptLocalization::Get("Script/Event_Offline_Popup_Desc"));
  UIUtils::SafeSetText(ButtonLabel, ScriptLocalization::Get("Script/Button_Okay"));
}

void Component_NGUI_ModalDialogOfflineBlocker::Confirm() {
  if (!IsShowing()) return;
  Hide();
  RunOnce(_confirmCallback);
}

bool Component_NGUI_ModalDialogOfflineBlocker::CheckIfShouldHide() {
  ServiceLocator& locator = ServiceLocator::Instance();
  // A missing timer service counts as not in sync, so the notice stays up. HasService is asked
  // first so that GetService is reached only for a registered service.
  return locator.HasService<ITimerService>() && !locator.GetService<ITimerService>().isDirty();
}

void Component_NGUI_ModalDialogOfflineBlocker::Update() {
  const float now = static_cast<float>(engine().clock().time());
  // After a check at 10.0, a frame at 10.5 returns early and one at 11.02 checks again. The time
  // of that frame is stored, not 11.0, so a long pause leads to one check and not to a series of
  // them.
  if (now <= _lastUpdateTime + 1.0f) return;
  _lastUpdateTime = now;
  // The IsShowing test keeps a dialog that is already closing from being hidden again.
  if (IsShowing() && CheckIfShouldHide()) Hide();
}

}  // namespace ashvale
