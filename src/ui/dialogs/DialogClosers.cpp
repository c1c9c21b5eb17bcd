/*
 * Passes one set of game hooks to the three kinds of closer on a dialog's object.
 */
#include "ui/dialogs/DialogClosers.h"

#include "platform/engine/GameObject.h"
#include "ui/dialogs/CloseWithBackButton.h"
#include "ui/dialogs/CloseWithExternalTap.h"

namespace ashvale {

namespace {

template <class Closer>
void HandTo(platform::GameObject& object, const std::shared_ptr<const UIGameHooks>& hooks) {
  // Every closer of the type is visited, not just the first, and one that already has hooks keeps
  // them.
  for (Closer* closer : object.GetComponents<Closer>())
    if (!closer->GameHooks) closer->GameHooks = hooks;
}

}  // namespace

void HandGameHooksToClosers(platform::GameObject& dialogObject, const std::shared_ptr<const UIGameHooks>& hooks) {
  // Closers left without hooks ask PopupManager for them in their own updates.
  if (!hooks) return;
  HandTo<CloseWithBackButton>(dialogObject, hooks);
  HandTo<Component_UGUI_CloseWithExternalTap>(dialogObject, hooks);
  HandTo<Component_NGUI_CloseWithExternalTap>(dialogObject, hooks);
}

}  // namespace ashvale
