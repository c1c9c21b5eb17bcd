#pragma once

namespace ashvale {

// A scene-object component that wants to hear of the pointer: the input manager's tap recogniser
// calls the listener on the object pressed (hovered: the object under the pointer).
class IGameObjectInputListener {
 public:
  virtual ~IGameObjectInputListener() = default;
  virtual void On_GameObject_Tapped() {}
  virtual void On_GameObject_DoubleTapped() {}
  virtual void On_GameObject_Held() {}
  virtual void On_GameObject_Released() {}
  virtual void On_GameObject_Hovered() {}
};

}  // namespace ashvale
