#include "ui/ModalGeneric1Button.h"

#include "platform/engine/Engine.h"
#include "ui/localisation/ScriptLocalization.h"

namespace ashvale {

void ModalGeneric1Button::RegisterTemplate(platform::Engine& engine) {
  engine.RegisterTemplate(ModalGeneric1ButtonDefinition::kTemplateName, [&engine](platform::GameObject& root) {
    const auto label = [&](const char* name) {
      return engine.CreateGameObject(name, &root.transform())->AddComponent<platform::TextLabel>();
    };
    Widgets widgets;
    widgets.Header = label("Header");
    widgets.Body = label("Body");
    widgets.ButtonLabel = label("ButtonLabel");
    root.AddComponent<ModalGeneric1Button>(std::move(widgets));
  });
}

void ModalGeneric1Button::InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) {
  auto own = std::dynamic_pointer_cast<ModalGeneric1ButtonDefinition>(definition);
  if (!own) return;
  _definition = own;
  UGUI_ModalDialog::InitFromDefinition(definition);
  if (auto* header = m_widgets.Header.Get())
    header->SetText(own->HeaderText.empty() ? ScriptLocalization::Get(own->HeaderTerm) : own->HeaderText);
  if (auto* body = m_widgets.Body.Get()) body->SetText(own->BodyText.empty() ? ScriptLocalization::Get(own->BodyTerm) : own->BodyText);
  if (auto* button = m_widgets.ButtonLabel.Get()) button->SetText(ScriptLocalization::Get(own->ButtonTerm));
}

void ModalGeneric1Button::Confirm() {
  if (IsClosing()) return;
  if (_definition && _definition->OnConfirm) _definition->OnConfirm();
  Close();
}

void ModalGeneric1Button::OnDestroy() {
  UGUI_ModalDialog::OnDestroy();
  if (m_closedCalled || !_definition) return;
  m_closedCalled = true;
  if (_definition->OnClosed) _definition->OnClosed();
}

}  // namespace ashvale
