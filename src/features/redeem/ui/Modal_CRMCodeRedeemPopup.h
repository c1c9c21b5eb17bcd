#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/engine/Object.h"
#include "ui/dialogs/NGUI_ModalDialog.h"

namespace platform {
class Engine;
class GameObject;
class UIInput;
class UILabel;
}  // namespace platform

namespace ashvale {

class ICRMService;

// The code entry dialog of the settings: the player types a promo code and OK sends it to the CRM
// service; the status line then says whether it was redeemed. One code per showing: after OK only
// the close button remains.
class Modal_CRMCodeRedeemPopup final : public NGUI_ModalDialog {
 public:
  static constexpr const char* kPrefabName = "ModalCRMCodeRedeemPopupPrefab";
  // The CRM service, none when it is not registered.
  using ServiceSource = std::function<ICRMService*()>;

  static void RegisterTemplate(platform::Engine& engine, ServiceSource service);

  void InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) override;
  void OnClick_OKButton();
  void OnClick_CloseButton();

  platform::Handle<platform::UIInput> CodeInputField;
  platform::Handle<platform::UILabel> StatusLabel;
  platform::Handle<platform::GameObject> OKButton;
  platform::Handle<platform::GameObject> CloseButton;

 private:
  void ShowStatus(const char* term);

  ServiceSource m_service;
};

}  // namespace ashvale
