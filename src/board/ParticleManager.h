#pragma once

#include <string>
#include <string_view>

#include "core/UberDictionary.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace platform {
class GameObject;
}

namespace ashvale {

class DrawnObject;

// The looped particle effects that exist once per key: the deadening meter of a cell, an enemy's
// channel effect, the level-dying effect of the board. A key is an object id followed directly by the
// template name (GetKey); adding under a key that is present gives the existing effect and makes
// none. An effect added to a target becomes a sibling of the target, so it follows the target's
// parent without its own animation. Effects live until removed by key or until the scene changes
// (SceneChangeCleanup forgets them; the scene change destroys them). Main thread only.
class ParticleManager {
 public:
  // On a board object: on its local-position animation target, at its drawn position, keyed by its
  // GUID.
  static platform::GameObject* AddLoopedParticlesTo(std::string_view templateName, DrawnObject& object);
  static platform::GameObject* AddLoopedParticlesTo(std::string_view templateName, platform::GameObject& target,
                                                    const platform::Vector3& position, std::string_view objectId);
  // At the target's world position.
  static platform::GameObject* AddLoopedParticlesTo(std::string_view templateName, platform::GameObject& target,
                                                    std::string_view objectId);
  // At a point without a parent; the key is used as it is.
  static platform::GameObject* AddLoopedParticlesAt(std::string_view templateName, const platform::Vector3& position,
                                                    std::string_view key);

  // Removes and destroys the effect of the key; nothing when it is not registered (showErrors has no
  // effect; the template only builds the key).
  static void RemoveLoopedParticlesFrom(std::string_view templateName, std::string_view key, bool showErrors);
  static void RemoveLoopedParticlesFrom(std::string_view templateName, DrawnObject& object, bool showErrors);
  static void RemoveLoopedParticlesFrom(std::string_view templateName, platform::GameObject& target,
                                        std::string_view objectId, bool showErrors);

  static std::string GetKey(std::string_view templateName, std::string_view objectId);
  // The effect registered under the key, or none.
  static platform::GameObject* Find(std::string_view key);
  static std::size_t Count();
  static void SceneChangeCleanup();

 private:
  static UberDictionary<std::string, platform::Handle<platform::GameObject>>& AttachedParticles();
  static platform::GameObject* Add(std::string_view templateName, platform::GameObject* target,
                                   const platform::Vector3& position, const std::string& key);
  static void Remove(const std::string& key);
};

}  // namespace ashvale
