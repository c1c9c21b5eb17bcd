#include "economy/ModalPurchaseConfirmation.h"

#include <string>
#include <utility>

#include "economy/Currencies.h"
#include "economy/WalletServices.h"
#include "platform/engine/Engine.h"
#include "ui/ModalGeneric1ButtonDefinition.h"

namespace ashvale {

std::shared_ptr<ModalDialogDefinition> ModalPurchaseConfirmationDefinition::Presets::PurchaseConfirmation(
    std::string headerText, std::string bodyText, CurrencyID currencyType, std::int64_t cost, bool obscureScreen,
    std::string focalObject, bool showSpinningRaysForFocalObject, std::function<void()> eventPlayerConfirmed,
    std::function<void()> eventCancelled, std::function<void()> eventCantAfford) {
  if (currencyType == CurrencyID::Premium && !Currencies::CanMakePurchase()) {
    return ModalGeneric1ButtonDefinition::Presets::Simple1Button(kNoPurchaseTitleTerm, kNoPurchaseBodyTerm, "",
                                                                 obscureScreen);
  }
  auto definition = std::make_shared<ModalPurchaseConfirmationDefinition>();
  definition->HeaderText = std::move(headerText);
  definition->BodyText = std::move(bodyText);
  definition->Currency = currencyType;
  definition->Cost = cost;
  definition->ObscureScreen = obscureScreen;
  definition->FocalObject = std::move(focalObject);
  definition->SpinningRays = showSpinningRaysForFocalObject;
  definition->EventPlayerConfirmed = std::move(eventPlayerConfirmed);
  definition->EventCancelled = std::move(eventCancelled);
  definition->EventCantAfford = std::move(eventCantAfford);
  return definition;
}

void ModalPurchaseConfirmation::RegisterTemplate(platform::Engine& engine) {
  if (engine.HasTemplate(ModalPurchaseConfirmationDefinition::kTemplateName)) return;
  engine.RegisterTemplate(ModalPurchaseConfirmationDefinition::kTemplateName, [&engine](platform::GameObject& root) {
    const auto label = [&](const char* name) {
      return engine.CreateGameObject(name, &root.transform())->AddComponent<platform::TextLabel>();
    };
    Widgets widgets;
    widgets.Header = label("Header");
    widgets.Body = label("Body");
    widgets.Cost = label("Cost");
    root.AddComponent<ModalPurchaseConfirmation>(std::move(widgets));
  });
}

void ModalPurchaseConfirmation::InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) {
  NGUI_ModalDialog::InitFromDefinition(definition);
  m_definition = std::dynamic_pointer_cast<ModalPurchaseConfirmationDefinition>(definition);
  if (!m_definition) {
    Hide();
    return;
  }
  if (auto* header = m_widgets.Header.Get()) header->SetText(m_definition->HeaderText);
  if (auto* body = m_widgets.Body.Get()) body->SetText(m_definition->BodyText);
  if (auto* cost = m_widgets.Cost.Get()) cost->SetText(std::to_string(m_definition->Cost));
}

void ModalPurchaseConfirmation::Confirm() {
  if (IsClosing() || !m_definition) return;
  const auto definition = m_definition;
  Hide();
  if (Currencies::CanAfford(definition->Currency, definition->Cost)) {
    if (definition->EventPlayerConfirmed) definition->EventPlayerConfirmed();
  } else if (definition->EventCantAfford) {
    definition->EventCantAfford();
  }
}

void ModalPurchaseConfirmation::Cancel() {
  if (IsClosing() || !m_definition) return;
  const auto definition = m_definition;
  Hide();
  if (definition->EventCancelled) definition->EventCancelled();
}

}  // namespace ashvale
