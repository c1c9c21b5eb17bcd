/*
 * Decides once, in the first update, whether a creation effect stays, from the owner's
 * LoadedFromSave flag.
 */
#include "board/RemoveParticlesOnLoadFromSave.h"

#include "board/DrawnObject.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace ashvale {

void RemoveParticlesOnLoadFromSave::Start() {
  if (!ParticlesToRemove.Get() || !Owner.Get()) engine().Destroy(this);
}

void RemoveParticlesOnLoadFromSave::Update() {
  // Both handles are looked up again because either object may have gone since Start.
  const DrawnObject* owner = Owner.Get();
  if (platform::GameObject* particles = ParticlesToRemove.Get(); particles && owner && owner->LoadedFromSave)
    engine().Destroy(particles);
  engine().Destroy(this);
}

}  // namespace ashvale
