#pragma once

#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "ui/dialogs/IModalDialog.h"
#include "ui/dialogs/ModalDialogDefinition.h"

namespace ashvale {

class Component_NGUI_UITransition;

// The base of the older-toolkit dialogs: equips its object with the outside-tap closer, the dialog
// counter, the back-button closer and the full-screen requester as the definition asks, and shows
// and hides through the object's fade. It stops counting as open the moment its fade-out starts.
class NGUI_ModalDialog : public platform::Component, public IModalDialog {
 public:
  void InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) override;
  // Fades in; fails (ModalDialogFailure) when the object has nothing to fade.
  void Show() final;
  bool IsShowing() const final;
  void Hide() override;
  void Destroy() final;
  UIPanelType PanelType() const override { return UIPanelType::NGUI_Modal; }

  const std::shared_ptr<ModalDialogDefinition>& Definition() const { return _definition; }
  // The closing sound, for dialogs that close themselves without a fade.
  static void PlayDialogClosedSound();

 protected:
  NGUI_ModalDialog() : platform::Component(platform::Ticks::None) {}
  explicit NGUI_ModalDialog(platform::Ticks ticks) : platform::Component(ticks) {}
  platform::GameObject* OwnObject() const;

 private:
  Component_NGUI_UITransition* EnsureTransition();

  std::shared_ptr<ModalDialogDefinition> _definition;
  platform::Handle<Component_NGUI_UITransition> _transition;
  platform::Handle<platform::GameObject> _gameObjectRef;
};

}  // namespace ashvale
