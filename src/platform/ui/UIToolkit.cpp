/*
 * Builds toolkit children through the parent's engine, fits box colliders to widgets, and removes
 * objects in two steps: hidden and detached now, destroyed by the engine later.
 */
#include "platform/ui/UIToolkit.h"

#include "platform/engine/Engine.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIWidget.h"

namespace platform {

GameObject* UIToolkit::AddChild(GameObject& parent) {
  GameObject* child = parent.engine().CreateGameObject("GameObject", &parent.transform());
  child->SetLayer(parent.layer());
  child->transform().SetLocalPosition({});
  child->transform().SetLocalScale(Vector3::One());
  return child;
}

GameObject* UIToolkit::AddChild(GameObject& parent, std::string_view templateName) {
  GameObject* child = parent.engine().InstantiateTemplate(templateName, &parent.transform());
  if (!child) return nullptr;
  child->SetLayer(parent.layer());
  child->transform().SetLocalPosition({});
  child->transform().SetLocalScale(Vector3::One());
  return child;
}

BoxCollider* UIToolkit::AddWidgetCollider(GameObject& object) {
  BoxCollider* collider = object.GetComponent<BoxCollider>();
  if (!collider) collider = object.AddComponent<BoxCollider>();
  // The flag alone moves nothing, so the collider is fitted once here as well. Without a widget
  // the collider keeps the size it has.
  if (UIWidget* widget = object.GetComponent<UIWidget>()) {
    widget->SetAutoResizeBoxCollider(true);
    widget->ResizeCollider();
  }
  return collider;
}

void UIToolkit::Destroy(GameObject* object) {
  if (!object) return;
  object->SetActive(false);
  // Detaching shortens the parent's child list at once, so a loop over those children must allow
  // for it.
  object->transform().SetParent(nullptr);
  object->engine().Destroy(object);
}

}  // namespace platform
