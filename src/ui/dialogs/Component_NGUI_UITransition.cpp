/*
 * Picks what the fade acts on, a widget or else a panel, and passes each alpha to it.
 */
#include "ui/dialogs/Component_NGUI_UITransition.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/UIWidget.h"

namespace ashvale {

bool Component_NGUI_UITransition::FindFaded() {
  m_widget = gameObject().GetComponent<platform::UIWidget>();
  // With both on the object the widget wins and the panel is not looked up.
  if (!m_widget.Get()) m_panel = gameObject().GetComponent<platform::UIPanel>();
  return m_widget.Get() || m_panel.Get();
}

void Component_NGUI_UITransition::SetAlpha(float alpha) {
  if (platform::UIWidget* widget = m_widget.Get()) {
    widget->SetAlpha(alpha);
  } else if (platform::UIPanel* panel = m_panel.Get()) {
    panel->SetAlpha(alpha);
  }
}

}  // namespace ashvale
