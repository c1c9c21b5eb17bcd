/*
 * Sets up a dialog object from its definition and shows or hides it through a transition component
 * fetched on demand. InitFromDefinition adds the closers and the counter, then hands them the game
 * hooks; Show and Hide leave the fading to the transition. OwnObject guards the lifecycle calls:
 * once the object is pending destruction, Show, Hide and Destroy do nothing and IsShowing is
 * false.
 */
#include "ui/dialogs/NGUI_ModalDialog.h"

#include "assets/audio/AudioManager.h"
#include "platform/ui/UIToolkit.h"
#include "ui/dialogs/CloseWithBackButton.h"
#include "ui/dialogs/CloseWithExternalTap.h"
#include "ui/dialogs/Component_NGUI_UITransition.h"
#include "ui/dialogs/DialogClosers.h"
#include "ui/dialogs/DialogComponents.h"
#include "ui/dialogs/ModalDialogCounter.h"
#include "ui/shell/FullscreenController.h"

namespace ashvale {

platform::GameObject* NGUI_ModalDialog::OwnObject() const {
  // The component lives on its object: the object is known even before a definition was taken.
  platform::GameObject& object = gameObject();
  return object.IsDestroyPending() ? nullptr : &object;
}

void NGUI_ModalDialog::PlayDialogClosedSound() {
  AudioManager::Play(SoundClipId::SFX_UI_DialogClosed);
}

void NGUI_ModalDialog::InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) {
  _definition = definition;
  _gameObjectRef = &gameObject();
  platform::GameObject& object = gameObject();
  if (definition && definition->CloseWithExternalTap) {
    EnsureComponent<Component_NGUI_CloseWithExternalTap>(object);
  } else {
    // Unlike the two flags below, this one also removes: a closer the template carries goes when
    // the flag is false or the definition is null.
    RemoveComponents<Component_NGUI_CloseWithExternalTap>(object);
  }
  ModalDialogCounter::EnsureOn(object, OpenDialogs());
  if (definition) {
    // A false flag removes nothing the template carries.
    if (definition->CloseWithBackButton) EnsureComponent<CloseWithBackButton>(object);
    if (definition->IsFullScreen) EnsureComponent<RequireFullScreen>(object);
  }
  // Comes last because the hooks go to closers already on the object, including those just added.
  HandGameHooksToClosers(object, SharedGameHooks());
}

Component_NGUI_UITransition* NGUI_ModalDialog::EnsureTransition() {
  platform::GameObject* object = OwnObject();
  if (!object) return nullptr;
  Component_NGUI_UITransition* transition = EnsureComponent<Component_NGUI_UITransition>(*object);
  _transition = transition;
  return transition;
}

void NGUI_ModalDialog::Show() {
  if (!OwnObject()) return;
  // Not null here, since OwnObject was checked just above.
  Component_NGUI_UITransition* transition = EnsureTransition();
  transition->Show();
  // A transition without its widget has removed itself: the dialog cannot come up.
  if (transition->IsDestroyPending())
    throw ModalDialogFailure("the dialog '" + gameObject().Name() + "' has no widget to fade");
}

bool NGUI_ModalDialog::IsShowing() const {
  const platform::GameObject* object = OwnObject();
  // Reads the handle without ensuring a transition, so asking a dialog that was never shown adds
  // nothing to it and answers false.
  const Component_NGUI_UITransition* transition = _transition.Get();
  return object && transition && !transition->IsDestroyPending() && transition->IsShowing() &&
         object->activeInHierarchy();
}

void NGUI_ModalDialog::Hide() {
  if (!OwnObject()) return;
  if (Component_NGUI_UITransition* transition = EnsureTransition()) transition->Hide();
}

void NGUI_ModalDialog::Destroy() {
  if (platform::GameObject* object = OwnObject()) platform::UIToolkit::Destroy(object);
}

}  // namespace ashvale
