#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace platform {
class ParticleSystem;
}

namespace ashvale {

class DrawnObject;

// Removes its scene object once every particle effect below it has finished (at once when there is
// none), or, with a timeout, once its time to live has run out; optionally at once when it was
// created inside the older toolkit's UI.
class Component_ParticleAutoKill final : public platform::Component {
 public:
  Component_ParticleAutoKill() : Component(platform::Ticks::Update) {}

  bool m_useTimeout = false;
  float m_timeToLive = 10.0f;
  bool m_RemoveImmediatelyInUI = false;

  std::unique_ptr<platform::Component> CloneComponent() const override;

 protected:
  void Start() override;
  void Update() override;

 private:
  std::vector<platform::Handle<platform::ParticleSystem>> m_particleSystems;
  bool m_checkedForInUIYet = false;
};

// Stops the particle effect on its object (existing particles live out) once the board object of its
// hierarchy is gone or dying.
class Component_ParticleStopDeath final : public platform::Component {
 public:
  Component_ParticleStopDeath() : Component(platform::Ticks::Update) {}

  bool Stopped() const { return m_stopped; }
  std::unique_ptr<platform::Component> CloneComponent() const override;

 protected:
  void Start() override;
  void Update() override;

 private:
  bool m_stopped = false;
  platform::Handle<DrawnObject> owner;
};

// Puts the renderers of every particle effect below it on a sorting layer and order.
class Component_ParticleSortingLayer final : public platform::Component {
 public:
  Component_ParticleSortingLayer() : Component(platform::Ticks::None) {}

  std::string m_sortingLayerName = "Default";
  int m_orderInLayer = 0;

  std::unique_ptr<platform::Component> CloneComponent() const override;

 protected:
  void Start() override;
};

}  // namespace ashvale
