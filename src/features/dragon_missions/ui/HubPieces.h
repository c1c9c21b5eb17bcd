#pragma once

// The engine-UI pieces the dragon missions' hub, cards, slots and tiles are made of: named labels,
// buttons bound to a screen's handler, and state switches whose states are named children.

#include <initializer_list>
#include <string>

#include "features/dragon_missions/ui/MeterPieces.h"
#include "platform/engine/SerialEvent.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/TextLabel.h"
#include "ui/widgets/StateSwitch.h"

namespace ashvale::hub_pieces {

using meter_pieces::Part;
using meter_pieces::Picture;

inline platform::TextLabel* Label(platform::GameObject& parent, const char* name, platform::Vector2 at,
                                  platform::Vector2 size = {200.0f, 40.0f}) {
  return Part(parent, name, at, size).AddComponent<platform::TextLabel>();
}

// A button with its hit picture, calling the handler of the screen when clicked.
template <auto Handler, class Screen>
platform::GameObject& ButtonOn(platform::GameObject& parent, const char* name, platform::Vector2 at,
                               platform::Vector2 size, Screen* screen, const char* sprite = "UI_Button") {
  platform::Image& image = Picture(parent, name, at, size, sprite);
  auto* button = image.gameObject().AddComponent<platform::Button>();
  button->onClick().AddListener(platform::SerialEvent<>::Listener::Bind<Handler>(screen));
  return image.gameObject();
}

// A state switch on a holder child: one child per state, named after it, all of the holder's size.
inline StateSwitch* StateLooks(platform::GameObject& parent, const char* name,
                               std::initializer_list<const char*> states, platform::Vector2 at = {0.0f, 0.0f},
                               platform::Vector2 size = {100.0f, 40.0f}) {
  platform::GameObject& holder = Part(parent, name, at, size);
  auto* stateSwitch = holder.AddComponent<StateSwitch>();
  stateSwitch->States.clear();
  for (const char* state : states) {
    platform::GameObject& look = Part(holder, state, {0.0f, 0.0f}, size);
    look.SetActive(false);
    stateSwitch->States.emplace_back(
        StateSwitch::StateContainer{state, {platform::Handle<platform::GameObject>(&look)}});
  }
  return stateSwitch;
}

// The child of a state switch's holder that shows for the state (none for an unknown state).
inline platform::GameObject* LookOf(StateSwitch& stateSwitch, const std::string& state) {
  for (const auto& container : stateSwitch.States)
    if (container && container->Name == state && !container->GameObjects.empty())
      return container->GameObjects[0].Get();
  return nullptr;
}

}  // namespace ashvale::hub_pieces
