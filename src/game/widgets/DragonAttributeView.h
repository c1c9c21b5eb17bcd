#pragma once

#include <string_view>

#include "game/creatures/DragonBreed.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace platform {
class GameObject;
}

namespace ashvale {

class StateSwitch;

// The two UI generations a badge can be built for: the engine UI, or the older toolkit.
enum class AttributeBadgeToolkit { EngineUI, Toolkit };

// One dragon attribute badge: its state switch holds one state per attribute name, each showing
// that attribute's sprite ("Unset" shows nothing).
class DragonAttributeView final : public platform::Component {
 public:
  static constexpr const char* kSpritePrefix = "DragonAttribute_";

  DragonAttributeView() : platform::Component(platform::Ticks::None) {}

  // A badge on the object: one child per attribute under a state switch, drawn in that toolkit.
  static DragonAttributeView* AddTo(platform::GameObject& object, AttributeBadgeToolkit toolkit);
  // The attribute's member name ("Fire"); empty for a value that is no member.
  static std::string_view AttributeName(DragonMissionDragonAttribute attribute);

  void Render(DragonMissionDragonAttribute attribute);
  DragonMissionDragonAttribute Rendered() const { return m_rendered; }

  platform::Handle<StateSwitch> StateSwitchRef;

 private:
  DragonMissionDragonAttribute m_rendered = DragonMissionDragonAttribute::Unset;
};

}  // namespace ashvale
