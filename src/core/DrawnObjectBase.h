#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"

namespace ashvale {

// What the scene utilities rely on of a board object's component: its root scene object and
// whether it is a dragon. The board object component derives from it (and the dragon component
// from that, answering IsMonster).
class DrawnObjectBase : public platform::Component {
 public:
  // The board object's root scene object; when unset the object this component sits on stands in.
  platform::Handle<platform::GameObject> m_root;

  platform::GameObject& RootObject() const {
    platform::GameObject* root = m_root.Get();
    return root ? *root : gameObject();
  }
  // True for the dragon component.
  virtual bool IsMonster() const { return false; }

 protected:
  explicit DrawnObjectBase(platform::Ticks ticks = platform::Ticks::None) : Component(ticks) {}
};

}  // namespace ashvale
