/*
 * Shows and hides a dialog by switching its object active or inactive, with no fade, so it stops
 * counting as showing as soon as Hide has run. The base class sets up the counter, the back-button
 * closer and the full-screen request; the upgraded class adds closing by an outside tap on top of
 * that. Calls on an object pending destruction do nothing.
 */
#include "ui/dialogs/UGUI_ModalDialog.h"

#include "assets/audio/AudioManager.h"
#include "platform/engine/Engine.h"
#include "ui/dialogs/CloseWithBackButton.h"
#include "ui/dialogs/CloseWithExternalTap.h"
#include "ui/dialogs/DialogClosers.h"
#include "ui/dialogs/DialogComponents.h"
#include "ui/dialogs/ModalDialogCounter.h"
#include "ui/shell/FullscreenController.h"

namespace ashvale {

platform::GameObject* UGUI_ModalDialog::OwnObject() const {
  // The component lives on its object: the object is known even before a definition was taken.
  platform::GameObject& object = gameObject();
  return object.IsDestroyPending() ? nullptr : &object;
}

void UGUI_ModalDialog::InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) {
  _gameObjectRef = &gameObject();
  _dialogDefinition = definition;
  platform::GameObject& object = gameObject();
  // Added even when the definition is null, so such a dialog is counted too.
  ModalDialogCounter::EnsureOn(object, OpenDialogs());
  if (definition) {
    // A false flag removes nothing the template carries.
    if (definition->CloseWithBackButton) EnsureComponent<CloseWithBackButton>(object);
    if (definition->IsFullScreen) EnsureComponent<RequireFullScreen>(object);
  }
  HandGameHooksToClosers(object, SharedGameHooks());
}

void UGUI_ModalDialog::Show() {
  if (platform::GameObject* object = OwnObject()) object->SetActive(true);
}

bool UGUI_ModalDialog::IsShowing() const {
  const platform::GameObject* object = OwnObject();
  // An inactive parent also makes this false, and the popup queue then treats the dialog as
  // closed.
  return object && object->activeInHierarchy();
}

void UGUI_ModalDialog::Hide() {
  platform::GameObject* object = OwnObject();
  if (!object) return;
  AudioManager::Play(SoundClipId::SFX_UI_DialogClosed);
  object->SetActive(false);
}

void UGUI_ModalDialog::Destroy() {
  if (platform::GameObject* object = OwnObject()) object->engine().Destroy(object);
}

void UGUI_UpgradedModalDialog::InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) {
  UGUI_ModalDialog::InitFromDefinition(definition);
  if (definition && definition->CloseWithExternalTap) {
    EnsureComponent<Component_UGUI_CloseWithExternalTap>(gameObject());
    // The base call handed out the hooks before this closer was there, so they are handed out
    // again.
    HandGameHooksToClosers(gameObject(), SharedGameHooks());
  } else {
    // A null definition ends up here too, and a closer carried by the template is removed.
    RemoveComponents<Component_UGUI_CloseWithExternalTap>(gameObject());
  }
}

}  // namespace ashvale
