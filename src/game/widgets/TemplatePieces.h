#pragma once

// The pieces the built-in dialog templates are made of, in both UI generations: a named child at a
// place in its parent, and a button listener bound to a dialog's handler.

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SerialEvent.h"
#include "platform/engine/Transform.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIToolkit.h"

namespace ashvale::template_pieces {

template <auto Handler, class D>
platform::SerialEvent<>::Listener Bound(D* dialog) {
  return platform::SerialEvent<>::Listener::Bind<Handler>(dialog);
}

// An older-toolkit child of the parent, named and at (x, y) of its panel.
inline platform::GameObject& ToolkitChild(platform::GameObject& parent, const char* name, float x, float y) {
  platform::GameObject* child = platform::UIToolkit::AddChild(parent);
  child->SetName(name);
  child->transform().SetLocalPosition({x, y, 0.0f});
  return *child;
}

// An engine-UI child of the parent with its rect: anchored at (x, y), width by height.
inline platform::GameObject& EngineChild(platform::GameObject& parent, const char* name, float x, float y, float width,
                                         float height) {
  platform::GameObject* child = parent.engine().CreateGameObject(name, &parent.transform());
  auto* rect = child->AddComponent<platform::RectTransform>();
  rect->SetAnchoredPosition({x, y});
  rect->SetSizeDelta({width, height});
  return *child;
}

}  // namespace ashvale::template_pieces
