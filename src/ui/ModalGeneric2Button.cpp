/*
 * Builds the two-button dialog's template, fills its four labels and turns button presses and
 * outside taps into closing. Both buttons hide the dialog first and then run their own callback,
 * while an outside tap runs neither. The close callback comes from OnDestroy, not from the press
 * handlers.
 */
#include "ui/ModalGeneric2Button.h"

#include "platform/engine/Engine.h"
#include "platform/ui/UIWidget.h"

namespace ashvale {

void ModalGeneric2Button::RegisterTemplate(platform::Engine& engine) {
  engine.RegisterTemplate(ModalGeneric2ButtonDefinition::kPrefabName, [&engine](platform::GameObject& root) {
    const auto label = [&](const char* name) {
      return engine.CreateGameObject(name, &root.transform())->AddComponent<platform::TextLabel>();
    };
    Widgets widgets;
    widgets.Header = label("Header");
    widgets.Body = label("Body");
    widgets.GreenLabel = label("GreenLabel");
    widgets.RedLabel = label("RedLabel");
    // The toolkit panel the dialog's fade fades.
    root.AddComponent<platform::UIPanel>();
    root.AddComponent<ModalGeneric2Button>(std::move(widgets));
  });
}

void ModalGeneric2Button::InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) {
  auto own = std::dynamic_pointer_cast<ModalGeneric2ButtonDefinition>(definition);
  if (!own) return;
  // Stored before the base class initialises, so the base step already runs with the new
  // definition in place.
  _definition = own;
  NGUI_ModalDialog::InitFromDefinition(definition);
  // A label whose handle no longer resolves is skipped, and the others still get their text.
  if (auto* header = m_widgets.Header.Get()) header->SetText(own->HeaderText);
  if (auto* body = m_widgets.Body.Get()) body->SetText(own->BodyText);
  if (auto* green = m_widgets.GreenLabel.Get()) green->SetText(own->ConfirmButtonLabel);
  if (auto* red = m_widgets.RedLabel.Get()) red->SetText(own->DeclineButtonLabel);
}

void ModalGeneric2Button::PressGreen() {
  if (!IsShowing()) return;
  // The definition is held here: the call may open or close other dialogs.
  const std::shared_ptr<ModalGeneric2ButtonDefinition> definition = _definition;
  Hide();
  if (definition && definition->ConfirmCallback) definition->ConfirmCallback();
}

void ModalGeneric2Button::PressRed() {
  if (!IsShowing()) return;
  // Taken before Hide, so the decline callback stays reachable even if hiding drops this dialog's
  // own reference.
  const std::shared_ptr<ModalGeneric2ButtonDefinition> definition = _definition;
  Hide();
  if (definition && definition->DeclineCallback) definition->DeclineCallback();
}

void ModalGeneric2Button::TapOutside() {
  // The flag is read at tap time, so a change to the shared definition counts while the dialog is
  // up.
  if (IsShowing() && _definition && _definition->CloseWithExternalTap) Hide();
}

void ModalGeneric2Button::OnDestroy() {
  NGUI_ModalDialog::OnDestroy();
  if (m_closedCalled || !_definition) return;
  m_closedCalled = true;
  if (_definition->CloseCallback) _definition->CloseCallback();
}

}  // namespace ashvale
