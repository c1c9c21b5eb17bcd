/*
 * Fills the starter pack confirmation and reports through two callbacks with different triggers: a
 * confirm press runs one, and the disabling of the object runs the other. The price arrives as
 * finished text, so no wallet is asked. Start reads the backdrop choice that InitFromDefinition
 * stores, so the filling has to come first.
 */
#include "game/dialogs/Component_NGUI_ModalConfirmStarterPackPurchase.h"

#include "board/data/MatchObjectDefinition.h"
#include "game/dialogs/DialogCallbacks.h"
#include "game/dialogs/FocalObjects.h"
#include "game/widgets/Component_NGUI_DrawnObjectIcon.h"
#include "platform/engine/Engine.h"
#include "ui/dialogs/ModalConfirmStarterPackDefinition.h"
#include "ui/shell/GuiManager.h"
#include "ui/shell/UIPanelManager.h"
#include "ui/widgets/UIUtils.h"

namespace ashvale {

void Component_NGUI_ModalConfirmStarterPackPurchase::InitFromDefinition(
    const std::shared_ptr<ModalDialogDefinition>& definition) {
  NGUI_ModalDialog::InitFromDefinition(definition);
  auto own = std::dynamic_pointer_cast<ModalConfirmStarterPackDefinition>(definition);
  if (!own) {
    // The definition's callbacks are not copied yet, so the OnDisable that follows runs none of
    // them.
    gameObject().SetActive(false);
    return;
  }
  m_purchaseConfirmedCallback = own->ConfirmCallback;
  m_purchaseWindowCloseCallback = own->CloseCallback;
  UIUtils::SafeSetText(m_header, own->HeaderText);
  UIUtils::SafeSetText(m_costLabel, own->LocalizedCost);
  m_obscureScreen = own->ObscureScreen;
  UIUtils::SafeSetText(m_body_short, own->BodyText);
  UIUtils::SafeSetEnabled(m_body_short, true);
  UIUtils::SafeSetEnabled(m_body_tall, false);
  if (const MatchObjectDefinition* focal = own->FocalObjectDefinition.get())
    if (Component_NGUI_DrawnObjectIcon* icon = m_drawnFocalObject.Get())
      FocalObjects::StillCreatureIdle(icon->gameObject(), *focal);
}

void Component_NGUI_ModalConfirmStarterPackPurchase::Start() {
  platform::UISprite* backdrop = m_screenBackdrop.Get();
  if (!backdrop) return;
  // Set both ways, so the template's own state of the backdrop does not matter. The stretch below
  // is needed only when the screen is to be obscured, and is left out if the modal panel has no
  // root.
  backdrop->gameObject().SetActive(m_obscureScreen);
  if (!m_obscureScreen) return;
  if (platform::Transform* root = UIPanelManager::GetRootTransform(UIPanelType::NGUI_Modal))
    GuiManager::StretchBackdropSpriteAcrossScreen(*backdrop, *root);
}

void Component_NGUI_ModalConfirmStarterPackPurchase::ConfirmButtonPressed() {
  if (!IsShowing()) return;
  Hide();
  RunOnce(m_purchaseConfirmedCallback);
}

// Runs no callback itself: the window-closed one follows from OnDisable once the hidden dialog is
// disabled.
void Component_NGUI_ModalConfirmStarterPackPurchase::CloseBoxPressed() {
  if (!IsShowing()) return;
  Hide();
}

void Component_NGUI_ModalConfirmStarterPackPurchase::OnDisable() {
  // Any cause of the disabling counts, so code that must react to a purchase belongs in the
  // confirmed callback and not in this one.
  RunOnce(m_purchaseWindowCloseCallback);
  if (!gameObject().IsDestroyPending()) engine().Destroy(&gameObject());
}

}  // namespace ashvale
