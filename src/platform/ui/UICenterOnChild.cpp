/*
 * Finds the nearest scroll view above the object, has it centre on the child's position, and
 * remembers that child for centeredObject.
 */
#include "platform/ui/UICenterOnChild.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/UIScrollView.h"

namespace platform {

bool UICenterOnChild::CenterOn(Transform& child) {
  if (!enabled()) return false;
  UIScrollView* scrollView = nullptr;
  for (Transform* at = transform().parent(); at && !scrollView; at = at->parent())
    scrollView = at->gameObject().GetComponent<UIScrollView>();
  if (!scrollView) return false;
  const Vector3 origin = scrollView->transform().position();
  const Vector3 scale = scrollView->transform().lossyScale();
  const Vector3 at = child.position();
  // World offset divided by scale gives the view's local units: 20 at scale 2 is 10. A zero scale
  // yields 0 instead of a division by zero.
  scrollView->CenterOnLocalPoint(
      {scale.x != 0.0f ? (at.x - origin.x) / scale.x : 0.0f, scale.y != 0.0f ? (at.y - origin.y) / scale.y : 0.0f});
  m_centered = &child.gameObject();
  return true;
}

Transform* UICenterOnChild::centeredObject() const {
  GameObject* object = m_centered.Get();
  return object ? &object->transform() : nullptr;
}

}  // namespace platform
