/*
 * Keeps one registry of looped effects, from string keys to checked handles, and routes the public
 * calls through two private methods. The adding overloads narrow down to Add, which gives back a
 * live effect or makes and registers a new one. The removing overloads work out a key and hand it
 * to Remove, which unregisters and destroys. Both sides must arrive at the same key, so an effect
 * is removed with the template and id it was added with.
 */
#include "board/ParticleManager.h"

#include "board/BoardPrefabs.h"
#include "board/DrawnObject.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace ashvale {

// Built on the first call and then shared by the methods below. It holds handles, not pointers, so
// an effect destroyed elsewhere reads as null while its entry stays.
UberDictionary<std::string, platform::Handle<platform::GameObject>>& ParticleManager::AttachedParticles() {
  static UberDictionary<std::string, platform::Handle<platform::GameObject>> particles("AttachedParticles",
                                                                                      "ParticleManager");
  return particles;
}

// The id comes first with no separator: id "42" and template "Glow" give "42Glow".
std::string ParticleManager::GetKey(std::string_view templateName, std::string_view objectId) {
  std::string key(objectId);
  key += templateName;
  return key;
}

// When the key has a live effect, target and position go unused: the effect stays where it is and
// under the parent it has.
platform::GameObject* ParticleManager::Add(std::string_view templateName, platform::GameObject* target,
                                           const platform::Vector3& position, const std::string& key) {
  auto& particles = AttachedParticles();
  platform::Handle<platform::GameObject> existing;
  if (particles.TryGetValue(key, existing)) {
    if (platform::GameObject* live = existing.Get()) return live;
    // Destroyed by someone else: the key is free again.
    particles.Remove(key);
  }
  platform::GameObject* created = BoardPrefabs::CreateFromPrefabAt(templateName, position);
  // Nothing is registered for a failed creation, so the next call with the key tries again.
  if (!created) return nullptr;
  if (target) created->transform().SetParent(target->transform().parent());
  particles.Add(key, platform::Handle<platform::GameObject>(created));
  return created;
}

// Without an animation target the object's own game object serves. The GUID as decimal text is the
// id, which the DrawnObject overload of RemoveLoopedParticlesFrom builds again.
platform::GameObject* ParticleManager::AddLoopedParticlesTo(std::string_view templateName, DrawnObject& object) {
  platform::GameObject* target = object.LocalPositionAnimTarget();
  if (!target) target = &object.gameObject();
  return AddLoopedParticlesTo(templateName, *target, object.DrawnObjectPosition(), std::to_string(object.GUID()));
}

platform::GameObject* ParticleManager::AddLoopedParticlesTo(std::string_view templateName,
                                                            platform::GameObject& target,
                                                            const platform::Vector3& position,
                                                            std::string_view objectId) {
  return Add(templateName, &target, position, GetKey(templateName, objectId));
}

platform::GameObject* ParticleManager::AddLoopedParticlesTo(std::string_view templateName,
                                                            platform::GameObject& target, std::string_view objectId) {
  return AddLoopedParticlesTo(templateName, target, target.transform().position(), objectId);
}

// The key does not go through GetKey, so removal takes the overload with a plain key.
platform::GameObject* ParticleManager::AddLoopedParticlesAt(std::string_view templateName,
                                                            const platform::Vector3& position, std::string_view key) {
  return Add(templateName, nullptr, position, std::string(key));
}

void ParticleManager::Remove(const std::string& key) {
  auto& particles = AttachedParticles();
  platform::Handle<platform::GameObject> existing;
  if (!particles.TryGetValue(key, existing)) return;
  // The entry goes first, so the key is already free when the effect is destroyed. An entry whose
  // effect is gone is just dropped.
  particles.Remove(key);
  if (platform::GameObject* live = existing.Get()) live->engine().Destroy(live);
}

// The key must be the complete one; an effect added to a target needs the result of GetKey here.
void ParticleManager::RemoveLoopedParticlesFrom(std::string_view /*templateName*/, std::string_view key,
                                                bool /*showErrors*/) {
  Remove(std::string(key));
}

void ParticleManager::RemoveLoopedParticlesFrom(std::string_view templateName, DrawnObject& object,
                                                bool /*showErrors*/) {
  Remove(GetKey(templateName, std::to_string(object.GUID())));
}

void ParticleManager::RemoveLoopedParticlesFrom(std::string_view templateName, platform::GameObject& /*target*/,
                                                std::string_view objectId, bool /*showErrors*/) {
  Remove(GetKey(templateName, objectId));
}

platform::GameObject* ParticleManager::Find(std::string_view key) {
  platform::Handle<platform::GameObject> existing;
  // A missing key leaves the handle empty, so it answers null just as a destroyed effect does.
  AttachedParticles().TryGetValue(std::string(key), existing);
  return existing.Get();
}

// Counts entries, including those whose effect was destroyed elsewhere and whose key has not been
// used since.
std::size_t ParticleManager::Count() {
  return static_cast<std::size_t>(AttachedParticles().Count());
}

void ParticleManager::SceneChangeCleanup() {
  AttachedParticles().Clear();
}

}  // namespace ashvale
