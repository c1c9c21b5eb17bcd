#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "core/CurrencyID.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "ui/dialogs/NGUI_ModalDialog.h"

namespace ashvale {

class Component_NGUI_DrawnObjectIcon;
class Component_NGUI_LootInfoButton;

// The older toolkit's confirmation of a price in a currency (ModalConfirmPurchaseDefinition): header,
// body, the cost with group separators, the currency's picture and the focal object's. Confirm hides
// the dialog and runs the confirmed callback when the wallet can pay; otherwise (after the
// not-enough-gems flow for gems) the can't-afford callback. The close box, the back button and an
// outside tap run the cancelled callback. Each callback runs at most once per showing and a press
// once the fade-out has started does nothing. The object destroys itself when it is disabled.
class Component_NGUI_ModalConfirmPurchase final : public NGUI_ModalDialog {
 public:
  platform::Handle<platform::UILabel> m_header;
  platform::Handle<platform::UILabel> m_body_tall;
  platform::Handle<platform::UILabel> m_body_short;
  platform::Handle<platform::UILabel> m_costLabel;
  platform::Handle<Component_NGUI_DrawnObjectIcon> m_drawnCurrencyIcon;
  platform::Handle<platform::UIButton> m_confirmButton;
  platform::Handle<platform::GameObject> m_spinningRays;
  platform::Handle<Component_NGUI_DrawnObjectIcon> m_drawnFocalObject;
  platform::Handle<Component_NGUI_LootInfoButton> m_lootInfoButton;

  std::function<void()> m_purchaseConfirmedCallback;
  std::function<void()> m_purchaseCancelledCallback;
  std::function<void()> m_purchaseCantAffordCallback;
  CurrencyID m_currencyType{};
  std::int32_t m_currencyAmount = 0;

  // The loot-information button is showing.
  bool isLootBox() const;

  // A definition of another class deactivates (and so destroys) the object.
  void InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) override;

  void ConfirmButtonPressed();
  void CloseBoxPressed();
  // Run by the back-button and outside-tap closers before they close the dialog.
  void Cancelled();

 protected:
  void Awake() override { InstallOnClosers(); }
  void OnDisable() override;
  void OnDestroy() override;

 private:
  // Every closer on the object runs Cancelled (those the base adds as well as the template's).
  void InstallOnClosers();
};

}  // namespace ashvale
