/*
 * Shows the rename popup on screen and passes the player's input back to it. Open builds the
 * panel, the button handlers call the popup's events, and Sync then copies InputText and Visible
 * to the widgets, so the popup's state decides whether the panel stays.
 */
#include "features/dragonbook/SetDragonNamePanel.h"

#include "features/dragonbook/Modal_SetDragonName.h"
#include "game/widgets/TemplatePieces.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "ui/localisation/ScriptLocalization.h"

namespace ashvale {

using template_pieces::Bound;
using template_pieces::EngineButton;
using template_pieces::EngineChild;
using template_pieces::EngineLabel;

SetDragonNamePanel* SetDragonNamePanel::Open(platform::GameObject& screen, Modal_SetDragonName& popup) {
  // A panel left from an earlier rename serves a popup of its own; a new one is made for this one.
  if (platform::Transform* old = screen.transform().Find(kObjectName)) {
    // Renamed and switched off first, so that neither Find nor a tap reaches the old panel even if
    // Destroy removes it only later.
    old->gameObject().SetName("ModalSetDragonName(closed)");
    old->gameObject().SetActive(false);
    screen.engine().Destroy(&old->gameObject());
  }
  platform::GameObject& root = EngineChild(screen, kObjectName, 0.0f, 0.0f, 700.0f, 420.0f);
  // The backing takes the taps that would reach the screen under the panel.
  root.AddComponent<platform::Image>();
  auto* panel = root.AddComponent<SetDragonNamePanel>(popup);
  // Copied once and not refreshed by Sync, so the popup has to be initialised before Open.
  EngineLabel(root, "Header", 0.0f, 150.0f)->SetText(popup.Header);
  platform::GameObject& input = EngineChild(root, kInputName, 0.0f, 40.0f, 520.0f, 80.0f);
  panel->m_input = input.AddComponent<platform::UIInput>();
  EngineButton(root, kOkayButtonName, 0.0f, -120.0f, 240.0f, 90.0f, Bound<&SetDragonNamePanel::OnOkay>(panel));
  EngineButton(root, kCloseButtonName, 300.0f, 160.0f, 80.0f, 80.0f, Bound<&SetDragonNamePanel::OnClose>(panel));
  root.transform().SetAsLastSibling();
  panel->Sync();
  return panel;
}

void SetDragonNamePanel::Sync() {
  if (platform::UIInput* input = m_input.Get()) input->SetValue(m_popup->InputText);
  gameObject().SetActive(m_popup->Visible);
}

void SetDragonNamePanel::OnOkay() {
  // The typed text must reach InputText first, because Event_OkayPressed checks and stores that
  // field.
  if (platform::UIInput* input = m_input.Get()) m_popup->InputText = input->value();
  m_popup->Event_OkayPressed();
  Sync();
}

void SetDragonNamePanel::OnClose() {
  m_popup->Event_ClosePressed();
  Sync();
}

}  // namespace ashvale
