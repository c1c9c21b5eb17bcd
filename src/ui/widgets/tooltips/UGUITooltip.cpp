/*
 * Places a tooltip panel and closes it from its per-frame update, using the pointer enter and exit
 * events to tell a tap inside the panel from one outside.
 */
#include "ui/widgets/tooltips/UGUITooltip.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/ui/RectTransform.h"

namespace ashvale {

void UGUITooltip::Awake() {
  _rectTransform = gameObject().GetComponent<platform::RectTransform>();
}

void UGUITooltip::Show(const platform::Vector3& position, const platform::Vector2& offset,
                       RectTransformPresets /*alignment*/) {
  gameObject().SetActive(true);
  gameObject().transform().SetPosition(platform::Vector3{position.x, position.y, 0.0f});
  // SetPosition has just replaced the old place, so the offset does not add up over repeated
  // shows.
  if (platform::RectTransform* rect = _rectTransform.Get())
    rect->SetAnchoredPosition(rect->anchoredPosition() + offset);
}

void UGUITooltip::Hide() {
  gameObject().SetActive(false);
  _hasFocus = false;
  if (_onHide) _onHide();
}

void UGUITooltip::OnPointerEnter(platform::PointerEventData& /*eventData*/) {
  _hasFocus = true;
}
void UGUITooltip::OnPointerExit(platform::PointerEventData& /*eventData*/) {
  _hasFocus = false;
}

void UGUITooltip::Update() {
  const UIGameHooks& hooks = UIGameHooks::Of(GameHooks);
  if (hooks.BackButtonReleased()) {
    Hide();
    // Returning here keeps Hide, and with it the hide callback, from running twice in one frame
    // when both inputs arrive together.
    return;
  }
  if (hooks.MainActionJustPressed() && !_hasFocus) Hide();
}

}  // namespace ashvale
