#pragma once

#include <memory>

#include "core/VfxTogglerBase.h"
#include "platform/engine/Object.h"

namespace platform {
class GameObject;
}

namespace ashvale {

class Component_FilledWithDeath;
class DrawnObject;

// Shows its target effect only while its board object is visible, not on dead land, and the game is
// not in low quality. Dead land is heard through the object's death-component events.
class Component_VfxToggler final : public VfxTogglerBase {
 public:
  Component_VfxToggler() = default;

  // Template fields: the board object (else the one on the same scene object) and the effect.
  platform::Handle<DrawnObject> drawnObject;
  platform::Handle<platform::GameObject> target;

  void SetVisible(bool value) override;
  bool IsDead() const { return isDead; }
  bool DrawnObjectVisible() const { return drawnObjectVisible; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void UpdateTarget();
  void OnDeathComponentAdded(DrawnObject& object, Component_FilledWithDeath& death);
  void OnDeathComponentRemoved(DrawnObject& object);

  bool isDead = false;
  bool drawnObjectVisible = true;
  bool m_subscribed = false;
};

}  // namespace ashvale
