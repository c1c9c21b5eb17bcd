#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"

namespace ashvale {

// Editor aid: hides the referenced object from the editor's hierarchy view while enabled.
class HideInHierarchy : public platform::Component {
 public:
  HideInHierarchy() : Component(platform::Ticks::None) {}

  platform::Handle<platform::GameObject> sprites;  // set in the scene

 protected:
  void OnEnable() override;
};

}  // namespace ashvale
