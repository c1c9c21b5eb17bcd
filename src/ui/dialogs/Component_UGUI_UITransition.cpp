/*
 * Looks up the canvas group whose alpha the fade drives and forwards each alpha to it.
 */
#include "ui/dialogs/Component_UGUI_UITransition.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace ashvale {

bool Component_UGUI_UITransition::FindFaded() {
  m_rootWidgetRectTransform = gameObject().GetComponent<platform::RectTransform>();
  m_rootWidgetCanvasGroup = gameObject().GetComponent<platform::CanvasGroup>();
  // The rect transform is required although no alpha goes to it: a canvas group alone still
  // answers false.
  return m_rootWidgetRectTransform.Get() && m_rootWidgetCanvasGroup.Get();
}

void Component_UGUI_UITransition::SetAlpha(float alpha) {
  if (platform::CanvasGroup* group = m_rootWidgetCanvasGroup.Get()) group->SetAlpha(alpha);
}

}  // namespace ashvale
