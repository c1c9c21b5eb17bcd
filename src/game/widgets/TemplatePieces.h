#pragma once

// The pieces the built-in dialog templates are made of, in both UI generations: a named child at a
// place in its parent, engine-UI labels, buttons and state switches, and a button listener bound to
// a dialog's handler.

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SerialEvent.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UIToolkit.h"
#include "ui/widgets/StateSwitch.h"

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

// An engine-UI text label of the parent at (x, y), 260 by 50.
inline platform::TextLabel* EngineLabel(platform::GameObject& parent, const char* name, float x, float y) {
  return EngineChild(parent, name, x, y, 260.0f, 50.0f).AddComponent<platform::TextLabel>();
}

// An engine-UI button of the parent: an image that calls onClick when pressed.
inline platform::GameObject& EngineButton(platform::GameObject& parent, const char* name, float x, float y, float width,
                                          float height, platform::SerialEvent<>::Listener onClick) {
  platform::GameObject& child = EngineChild(parent, name, x, y, width, height);
  child.AddComponent<platform::Image>();
  child.AddComponent<platform::Button>()->onClick().AddListener(onClick);
  return child;
}

// A state switch over one engine-UI child object per state, named after the state.
inline StateSwitch* EngineStateSwitch(platform::GameObject& parent, const char* name,
                                      std::initializer_list<const char*> states) {
  platform::GameObject& holder = EngineChild(parent, name, 0.0f, 0.0f, 0.0f, 0.0f);
  auto* stateSwitch = holder.AddComponent<StateSwitch>();
  for (const char* state : states) {
    platform::GameObject& object = EngineChild(holder, state, 0.0f, 0.0f, 0.0f, 0.0f);
    object.SetActive(false);
    stateSwitch->States.push_back(StateSwitch::StateContainer{state, {&object}});
  }
  return stateSwitch;
}

// A basket's widgets of one, two and three icons under the parent, each hidden until chosen: its
// container "Basket_<n>" and its icons named iconPrefix + index. Basket has Container and ItemIcons.
template <class Basket>
std::vector<Basket> EngineBasketWidgets(platform::GameObject& parent, const char* iconPrefix) {
  std::vector<Basket> baskets;
  for (int icons = 1; icons <= 3; ++icons) {
    const std::string name = "Basket_" + std::to_string(icons);
    platform::GameObject& widget = EngineChild(parent, name.c_str(), 0.0f, 0.0f, 300.0f, 120.0f);
    widget.SetActive(false);
    Basket basket;
    basket.Container = &widget;
    for (int icon = 0; icon < icons; ++icon) {
      const std::string iconName = iconPrefix + std::to_string(icon);
      basket.ItemIcons.push_back(
          EngineChild(widget, iconName.c_str(), -100.0f + 100.0f * static_cast<float>(icon), 0.0f, 90.0f, 90.0f)
              .AddComponent<platform::Image>());
    }
    baskets.push_back(std::move(basket));
  }
  return baskets;
}

}  // namespace ashvale::template_pieces
