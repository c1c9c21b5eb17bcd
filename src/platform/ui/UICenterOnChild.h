#pragma once

#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"

namespace platform {

// The older toolkit's centring of a scroll view's content on one of its children: CenterOn moves
// the scroll view above this object so that the child sits in the middle of its window. While the
// component is disabled it centres nothing.
class UICenterOnChild final : public Component {
 public:
  UICenterOnChild() : Component(Ticks::None) {}

  // False without a scroll view above the object or while disabled.
  bool CenterOn(Transform& child);
  Transform* centeredObject() const;

  std::unique_ptr<Component> CloneComponent() const override { return std::make_unique<UICenterOnChild>(); }

 private:
  Handle<GameObject> m_centered;
};

}  // namespace platform
