#pragma once

#include <string_view>

#include "platform/engine/GameObject.h"

namespace platform {

class BoxCollider;
class UIWidget;

// The older toolkit's helpers for building and removing its objects.
class UIToolkit {
 public:
  // A new empty child ("GameObject") on the parent's layer, at local position zero and scale one.
  static GameObject* AddChild(GameObject& parent);
  // A copy of the named template under the parent, on the parent's layer; none (with the engine's
  // error line) for an unknown name.
  static GameObject* AddChild(GameObject& parent, std::string_view templateName);
  // A new child carrying a widget of type T at that depth.
  template <class T>
  static T* AddWidget(GameObject& parent, int depth) {
    GameObject* child = AddChild(parent);
    child->SetName(DefaultWidgetName());
    T* widget = child->AddComponent<T>();
    widget->SetDepth(depth);
    return widget;
  }
  // A box collider on the object fitting its widget's rectangle (kept fitting), or the existing one.
  static BoxCollider* AddWidgetCollider(GameObject& object);
  // Takes the object out of its parent and out of sight at once, and destroys it at the end of the
  // frame (so a list that is rebuilt in the same frame no longer sees it).
  static void Destroy(GameObject* object);

 private:
  static const char* DefaultWidgetName() { return "Widget"; }
};

}  // namespace platform
