/*
 * Builds the purchase dialog's template and carries out its two buttons. The template makes the
 * labels first, then hands them to the dialog component, which fills them from each definition it
 * is given. Confirm and Cancel act only while the dialog shows and holds a definition of the
 * purchase class.
 */
#include "economy/ModalPurchaseConfirmation.h"

#include <string>
#include <utility>

#include "economy/Currencies.h"
#include "platform/engine/Engine.h"
#include "platform/ui/UIWidget.h"

namespace ashvale {

// A name already registered is left alone, so repeated calls do no harm. The builder keeps a
// reference to the engine, which must therefore outlive the template.
void ModalPurchaseConfirmation::RegisterTemplate(platform::Engine& engine) {
  if (engine.HasTemplate(ModalConfirmPurchaseDefinition::kPrefabName)) return;
  engine.RegisterTemplate(ModalConfirmPurchaseDefinition::kPrefabName, [&engine](platform::GameObject& root) {
    const auto label = [&](const char* name) {
      return engine.CreateGameObject(name, &root.transform())->AddComponent<platform::TextLabel>();
    };
    Widgets widgets;
    widgets.Header = label("Header");
    widgets.Body = label("Body");
    widgets.Cost = label("Cost");
    // The toolkit panel the dialog's fade fades.
    root.AddComponent<platform::UIPanel>();
    root.AddComponent<ModalPurchaseConfirmation>(std::move(widgets));
  });
}

void ModalPurchaseConfirmation::InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) {
  NGUI_ModalDialog::InitFromDefinition(definition);
  // The cast gives null for another class or a null definition, and this also drops the previous
  // definition, so neither button can run its callbacks.
  m_definition = std::dynamic_pointer_cast<ModalConfirmPurchaseDefinition>(definition);
  if (!m_definition) {
    Hide();
    return;
  }
  if (auto* header = m_widgets.Header.Get()) header->SetText(m_definition->HeaderText);
  if (auto* body = m_widgets.Body.Get()) body->SetText(m_definition->BodyText);
  if (auto* cost = m_widgets.Cost.Get()) cost->SetText(std::to_string(m_definition->Cost));
}

void ModalPurchaseConfirmation::Confirm() {
  if (!IsShowing() || !m_definition) return;
  // The local copy keeps the definition and its callbacks alive if a callback gives this dialog a
  // new one. Hiding comes first so that a dialog opened by the callback is not hidden afterwards.
  const auto definition = m_definition;
  Hide();
  // The wallet is asked at the press, not at opening, so a balance changed meanwhile counts.
  // Nothing is deducted here.
  if (Currencies::CanAfford(definition->CurrencyType, definition->Cost)) {
    if (definition->ConfirmCallback) definition->ConfirmCallback();
  } else if (definition->CantAffordCallback) {
    definition->CantAffordCallback();
  }
}

void ModalPurchaseConfirmation::Cancel() {
  if (!IsShowing() || !m_definition) return;
  const auto definition = m_definition;
  Hide();
  if (definition->CloseCallback) definition->CloseCallback();
}

}  // namespace ashvale
