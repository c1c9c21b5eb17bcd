/*
 * Builds the template for a dialog with two offers, fills an instance from its definition and
 * answers its three buttons. RegisterTemplate gathers handles to the new widgets and passes them
 * to the component, InitFromDefinition writes the definition's values through those handles, and
 * the tap handlers run the callbacks it copied. Until InitFromDefinition has run, both callbacks
 * are empty and a tap on either offer can only hide the dialog.
 */
#include "economy/rewards/Component_UGUI_ModalDialogW2EOrPurchase.h"

#include <string>
#include <utility>

#include "assets/audio/AudioManager.h"
#include "economy/rewards/RewardServices.h"
#include "economy/rewards/W2EManager.h"
#include "net/Logger.h"
#include "platform/engine/Engine.h"

namespace ashvale {

Logger& Component_UGUI_ModalDialogW2EOrPurchase::_log() {
  static Logger& logger = Logger::Factory::Create<Component_UGUI_ModalDialogW2EOrPurchase>();
  return logger;
}

void Component_UGUI_ModalDialogW2EOrPurchase::RegisterTemplate(platform::Engine& engine) {
  // The builder captures the engine by reference, so it may only run while that engine exists.
  engine.RegisterTemplate(ModalDefinition::kTemplateName, [&engine](platform::GameObject& root) {
    const auto label = [&engine](const char* name, platform::Transform* parent) {
      return engine.CreateGameObject(name, parent)->AddComponent<platform::TextLabel>();
    };
    Widgets widgets;
    widgets.HeaderText = label("HeaderText", &root.transform());
    platform::GameObject* w2e = engine.CreateGameObject("W2EContainer", &root.transform());
    widgets.W2EContainer = platform::Handle<platform::GameObject>(w2e);
    widgets.W2EHeaderText = label("W2EHeaderText", &w2e->transform());
    widgets.W2EButtonText = label("W2EButtonText", &w2e->transform());
    platform::GameObject* purchase = engine.CreateGameObject("PurchaseContainer", &root.transform());
    widgets.PurchaseContainer = platform::Handle<platform::GameObject>(purchase);
    widgets.PurchaseHeaderText = label("PurchaseHeaderText", &purchase->transform());
    widgets.PurchaseButtonText = label("PurchaseButtonText", &purchase->transform());
    root.AddComponent<Component_UGUI_ModalDialogW2EOrPurchase>(std::move(widgets));
  });
}

void Component_UGUI_ModalDialogW2EOrPurchase::InitFromDefinition(
    const std::shared_ptr<ModalDialogDefinition>& definition) {
  // The base class is set up before the type check, so its part has already run when a foreign
  // definition makes this method throw.
  UGUI_ModalDialog::InitFromDefinition(definition);
  const auto own = std::dynamic_pointer_cast<ModalDefinition>(definition);
  // Any other definition is a failure: the queue drops it rather than show an empty dialog.
  if (!own) throw ModalDialogFailure("not a watch-or-purchase definition");
  // Each handle is tested before use, so a widget that is missing or gone is skipped and the rest
  // of the dialog is still filled.
  if (auto* container = m_widgets.W2EContainer.Get()) container->SetActive(own->W2EEnabled);
  if (auto* container = m_widgets.PurchaseContainer.Get()) container->SetActive(own->PurchaseEnabled);
  if (auto* text = m_widgets.HeaderText.Get()) text->SetText(own->HeaderText);
  if (auto* text = m_widgets.W2EHeaderText.Get()) text->SetText(own->W2EHeaderText);
  if (auto* text = m_widgets.PurchaseHeaderText.Get()) text->SetText(own->PurchaseHeaderText);
  if (auto* text = m_widgets.PurchaseButtonText.Get()) text->SetText(std::to_string(own->PurchaseCost));
  // The icons are the wallet's icon templates; the headless build keeps their names.
  m_w2eRewardIcon = own->W2EIcon;
  m_purchaseRewardIcon = own->PurchaseIcon;
  // The callbacks are copied, so a tap does not need the definition to be alive any more.
  _w2eCallback = own->W2ECallback;
  _purchaseCallback = own->PurchaseCallback;
  // The dialog serves the renewable-currency refill alone.
  if (own->W2EEnabled) {
    if (W2EManager* manager = own->W2E) manager->OnFeatureVisible(W2EFeature::RefillRenewableCurrency);
  }
}

void Component_UGUI_ModalDialogW2EOrPurchase::BT_W2ETapped() {
  if (!IsShowing()) return;
  // The callback runs while the dialog is still up, and Hide follows whatever the callback did;
  // its outcome is not looked at.
  if (_w2eCallback) _w2eCallback();
  Hide();
}

void Component_UGUI_ModalDialogW2EOrPurchase::BT_PurchaseTapped() {
  // A tap that arrives while the dialog is not showing must not start a purchase.
  if (!IsShowing()) return;
  if (_purchaseCallback) _purchaseCallback();
  Hide();
}

void Component_UGUI_ModalDialogW2EOrPurchase::BT_CloseButtonTapped() {
  if (!IsShowing()) return;
  if (AudioManager* audio = AudioManager::Instance())
    audio->PlayBundleAtPosition(SoundBundleId::SFX_Bundle_PageFlipSound, SoundBundleMode::Random, &gameObject(), {}, 0);
  Hide();
}

}  // namespace ashvale
