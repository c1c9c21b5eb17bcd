/*
 * Builds the one-button dialog's templates, fills its labels from a definition and runs that
 * definition's callbacks. A template builder creates the labels and hands their handles to the
 * component; InitFromDefinition then stores the definition, which Confirm and OnDestroy read
 * later. Until one is stored, neither of them runs a callback.
 */
#include "ui/ModalGeneric1Button.h"

#include "platform/engine/Engine.h"

namespace ashvale {

void ModalGeneric1Button::RegisterTemplate(platform::Engine& engine) {
  // The plain dialog and the same dialog with a focal object or a scrolling body.
  for (const char* name :
       {ModalGeneric1ButtonDefinition::kPrefabName, ModalGeneric1ButtonDefinition::kFocalObjectPrefabName,
        ModalGeneric1ButtonDefinition::kScrollablePrefabName}) {
    // The builder holds the engine by reference, so the engine must outlive any use of the
    // template.
    engine.RegisterTemplate(name, [&engine](platform::GameObject& root) {
      const auto label = [&](const char* labelName) {
        return engine.CreateGameObject(labelName, &root.transform())->AddComponent<platform::TextLabel>();
      };
      Widgets widgets;
      widgets.Header = label("Header");
      widgets.Body = label("Body");
      widgets.ButtonLabel = label("ButtonLabel");
      root.AddComponent<ModalGeneric1Button>(std::move(widgets));
    });
  }
}

void ModalGeneric1Button::InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) {
  // A null definition fails this cast too; either way the dialog keeps its earlier definition and
  // texts.
  auto own = std::dynamic_pointer_cast<ModalGeneric1ButtonDefinition>(definition);
  if (!own) return;
  _definition = own;
  UGUI_ModalDialog::InitFromDefinition(definition);
  if (auto* header = m_widgets.Header.Get()) header->SetText(own->HeaderText);
  if (auto* body = m_widgets.Body.Get()) body->SetText(own->BodyText);
  if (auto* button = m_widgets.ButtonLabel.Get()) button->SetText(own->ConfirmButtonLabel);
}

void ModalGeneric1Button::Confirm() {
  if (!IsShowing()) return;
  // Held here: the callback may close every dialog and with it this definition's other owners.
  const std::shared_ptr<ModalGeneric1ButtonDefinition> definition = _definition;
  if (definition && definition->ConfirmCallback) definition->ConfirmCallback();
  Hide();
}

void ModalGeneric1Button::OnDestroy() {
  UGUI_ModalDialog::OnDestroy();
  if (m_closedCalled || !_definition) return;
  // Set before the callback runs, so a second destroy reached from inside it can't run it again.
  m_closedCalled = true;
  if (_definition->CloseCallback) _definition->CloseCallback();
}

}  // namespace ashvale
