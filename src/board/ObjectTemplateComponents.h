#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace platform {
class GameObject;
class SpriteRenderer;
}  // namespace platform

namespace ashvale {

struct BoardContext;
class DrawnObject;

// The small components that templates of board objects and effects carry.

// A ship whose sprite changes to the empty one once its object has no taps left; checked when it
// is created and on every tap (the tap call CustomCall_TapRAMShip).
class Component_RAMShip : public platform::Component {
 public:
  Component_RAMShip() : Component(platform::Ticks::None) {}
  void UpdateSprite();

  // Template fields.
  platform::Handle<DrawnObject> Owner;
  platform::Handle<platform::SpriteRenderer> Renderer;
  std::string Sprite;

 protected:
  void Start() override { UpdateSprite(); }
};

// A tower's tap texts: the one at the tap count (modulo their number) shows, the others hide.
class Component_ZomblinTower : public platform::Component {
 public:
  Component_ZomblinTower() : Component(platform::Ticks::None) {}
  void CycleTapText();
  void HideTapText();

  int tapCount = 0;
  std::vector<platform::Handle<platform::GameObject>> TapTexts;
};

// Destroys its scene object when told to.
class Component_Detachable : public platform::Component {
 public:
  Component_Detachable() : Component(platform::Ticks::None) {}
  void Detach();
};

// Marks its scene object to survive scene loads.
class Component_SurvivesBetweenScenes : public platform::Component {
 public:
  Component_SurvivesBetweenScenes() : Component(platform::Ticks::None) {}

 protected:
  void Awake() override;
};

// Deprecated: only reports that it is still used.
class Component_LifeAppointment : public platform::Component {
 public:
  Component_LifeAppointment() : Component(platform::Ticks::None) {}

 protected:
  void Awake() override;
};

// A tooltip shown while the object is hovered.
class Component_RewardObject : public platform::Component {
 public:
  Component_RewardObject() : Component(platform::Ticks::None) {}
  void OnHover(bool hovered);

  platform::Handle<platform::GameObject> tooltip;
};

// An effect that sticks to an interface element: in the late pass the follower takes the x and y
// at which the element's interface particles draw, keeping its own z.
class Component_FollowUITarget : public platform::Component {
 public:
  Component_FollowUITarget() : Component(platform::Ticks::LateUpdate) {}
  // The follower keeps to the interface element, placed where the context's services put it in the
  // world.
  void Init(platform::GameObject& follower, platform::GameObject& uiTarget,
            std::shared_ptr<const BoardContext> context);

  platform::Handle<platform::GameObject> m_follower;
  platform::Handle<platform::GameObject> m_uiTarget;
  std::shared_ptr<const BoardContext> m_context;

 protected:
  void LateUpdate() override;
};

}  // namespace ashvale
