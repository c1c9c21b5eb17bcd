#include "game/widgets/Component_NGUI_ModalDialogNotEnoughChalice.h"

#include <string>

#include "economy/Currencies.h"
#include "economy/WalletServices.h"
#include "net/UiAnalytics.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/UIWidget.h"
#include "ui/dialogs/ModalGeneric1ButtonDefinition.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/localisation/ScriptLocalization.h"

namespace ashvale {

void Component_NGUI_ModalDialogNotEnoughChalice::RegisterTemplate(platform::Engine& engine, const char* templateName) {
  if (engine.HasTemplate(templateName)) return;
  engine.RegisterTemplate(templateName, [&engine](platform::GameObject& root) {
    Widgets widgets;
    widgets.m_costLabel = engine.CreateGameObject("CostLabel", &root.transform())->AddComponent<platform::TextLabel>();
    widgets.m_drawnCurrencyIcon =
        Component_NGUI_DrawnObjectIcon::AddWithFrame(*engine.CreateGameObject("DrawnCurrencyIcon", &root.transform()), 60.0f, 1);
    // The toolkit panel the dialog's fade fades.
    root.AddComponent<platform::UIPanel>();
    root.AddComponent<Component_NGUI_ModalDialogNotEnoughChalice>(std::move(widgets));
  });
}

void Component_NGUI_ModalDialogNotEnoughChalice::InitFromDefinition(
    const std::shared_ptr<ModalDialogDefinition>& definition) {
  NGUI_ModalDialog::InitFromDefinition(definition);
  if (auto* icon = m_widgets.m_drawnCurrencyIcon.Get())
    icon->DrawObject(Currencies::GetIconPrefab(CurrencyID::Premium), false, RenderQueueModifierID::BACK);
  UpdateCost();
}

void Component_NGUI_ModalDialogNotEnoughChalice::UpdateCost() {
  if (auto* label = m_widgets.m_costLabel.Get()) label->SetText(std::to_string(Currencies::CostToRefillEnergy()));
}

void Component_NGUI_ModalDialogNotEnoughChalice::OnEnable() {
  NGUI_ModalDialog::OnEnable();
  if (m_refreshing) return;
  m_refreshing = true;
  m_refresh = StartRoutine(RefreshCost());
}

void Component_NGUI_ModalDialogNotEnoughChalice::OnDisable() {
  if (m_refreshing) StopRoutine(m_refresh);
  m_refreshing = false;
  NGUI_ModalDialog::OnDisable();
}

void Component_NGUI_ModalDialogNotEnoughChalice::OnDestroy() {
  if (m_refreshing) StopRoutine(m_refresh);
  m_refreshing = false;
  NGUI_ModalDialog::OnDestroy();
}

platform::Routine Component_NGUI_ModalDialogNotEnoughChalice::RefreshCost() {
  while (true) {
    UpdateCost();
    co_await platform::WaitForSeconds{k_costRefreshSeconds};
  }
}

void Component_NGUI_ModalDialogNotEnoughChalice::OnPlayCampClicked() {
  if (!IsShowing()) return;
  UiAnalytics::SendUIEvent(kScreenName, "Camp");
  Hide();
  if (const auto& request = Currencies::Services().requestLoadHome) request();
}

void Component_NGUI_ModalDialogNotEnoughChalice::OnRefillChalicesClicked() {
  if (!IsShowing()) return;
  UiAnalytics::SendUIEvent(kScreenName, "Refill");
  Hide();
  if (Currencies::CanMakePurchase()) {
    if (!Currencies::CanAfford(CurrencyID::Premium, Currencies::CostToRefillEnergy())) {
      Currencies::ShowNotEnoughPremiumCurrency(false);
    } else {
      Currencies::Event_EnergyRefillPurchaseRequested();
    }
    return;
  }
  PopupManager::Show(ModalGeneric1ButtonDefinition::Presets::Simple1Button(
                         ScriptLocalization::Script::Dialog_PurchaseFail_NoPurchaseMode_Title(),
                         ScriptLocalization::Script::Dialog_PurchaseFail_NoPurchaseMode_Body()),
                     PopupAdditionMode::STACK);
}

}  // namespace ashvale
