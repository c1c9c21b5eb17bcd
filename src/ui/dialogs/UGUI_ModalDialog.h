#pragma once

#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "ui/dialogs/IModalDialog.h"
#include "ui/dialogs/ModalDialogDefinition.h"

namespace ashvale {

// The base of the engine-UI dialogs: equips its object with the dialog counter, the back-button
// closer and the full-screen requester as the definition asks, and shows and hides by activating
// and deactivating its object (no fade of its own). It counts as open while its object is active.
class UGUI_ModalDialog : public platform::Component, public IModalDialog {
 public:
  void InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) override;
  void Show() override;
  bool IsShowing() const final;
  // Plays the closing sound and deactivates the object.
  void Hide() override;
  void Destroy() final;
  UIPanelType PanelType() const override { return UIPanelType::UGUI_Modal; }

  const std::shared_ptr<ModalDialogDefinition>& Definition() const { return _dialogDefinition; }

 protected:
  UGUI_ModalDialog() : platform::Component(platform::Ticks::None) {}
  // A dialog with per-frame work of its own.
  explicit UGUI_ModalDialog(platform::Ticks ticks) : platform::Component(ticks) {}
  // The own object while it exists and is not being destroyed.
  platform::GameObject* OwnObject() const;

 private:
  platform::Handle<platform::GameObject> _gameObjectRef;
  std::shared_ptr<ModalDialogDefinition> _dialogDefinition;
};

// An engine-UI dialog that also closes on a tap outside it, when its definition allows.
class UGUI_UpgradedModalDialog : public UGUI_ModalDialog {
 public:
  void InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) override;
  UIPanelType PanelType() const override { return UIPanelType::UGUI_UpgradedModal; }

 protected:
  UGUI_UpgradedModalDialog() = default;
  explicit UGUI_UpgradedModalDialog(platform::Ticks ticks) : UGUI_ModalDialog(ticks) {}
};

}  // namespace ashvale
