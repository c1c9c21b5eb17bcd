#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace platform {
class GameObject;
}

namespace ashvale {

class DrawnObject;

// Takes a creation effect off an object that was restored from the save rather than newly made: in
// its first frame it destroys the effect when its owner came from the save, then removes itself. It
// removes itself at once when either field is missing.
class RemoveParticlesOnLoadFromSave : public platform::Component {
 public:
  RemoveParticlesOnLoadFromSave() : Component(platform::Ticks::Update) {}

  // Template fields.
  platform::Handle<platform::GameObject> ParticlesToRemove;
  platform::Handle<DrawnObject> Owner;

 protected:
  void Start() override;
  void Update() override;
};

}  // namespace ashvale
