#pragma once

#include <functional>
#include <memory>

#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "ui/dialogs/NGUI_ModalDialog.h"

namespace ashvale {

class Component_NGUI_DrawnObjectIcon;

// The older toolkit's confirmation of the starter pack at its displayed price
// (ModalConfirmStarterPackDefinition). Confirm hides the dialog and runs the confirmed callback once;
// the window-closed callback runs once when the object is disabled (after a confirmation too), and
// the object then destroys itself.
class Component_NGUI_ModalConfirmStarterPackPurchase final : public NGUI_ModalDialog {
 public:
  platform::Handle<platform::UILabel> m_header;
  platform::Handle<platform::UILabel> m_body_tall;
  platform::Handle<platform::UILabel> m_body_short;
  platform::Handle<platform::UILabel> m_costLabel;
  platform::Handle<platform::UIButton> m_confirmButton;
  platform::Handle<platform::UISprite> m_screenBackdrop;
  platform::Handle<platform::GameObject> m_spinningRays;
  platform::Handle<Component_NGUI_DrawnObjectIcon> m_drawnFocalObject;

  std::function<void()> m_purchaseConfirmedCallback;
  std::function<void()> m_purchaseWindowCloseCallback;
  bool m_obscureScreen = false;

  void InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) override;
  void ConfirmButtonPressed();
  void CloseBoxPressed();

 protected:
  void Start() override;
  void OnDisable() override;
};

}  // namespace ashvale
