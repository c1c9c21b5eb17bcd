#pragma once

#include <functional>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace platform {
class GameObject;
class Transform;
}  // namespace platform

namespace ashvale {

// Fills a place in an engine-UI screen with an instance of a template from the asset bundles,
// loaded asynchronously when the spawner is enabled, optionally tinted. It holds at most one
// instance: a new spawn destroys the old one first.
class Component_UGUI_BundledPrefabSpawner_Auto final : public platform::Component {
 public:
  using Spawned = std::function<void(platform::GameObject*)>;

  Component_UGUI_BundledPrefabSpawner_Auto() : platform::Component(platform::Ticks::None) {}

  std::string PrefabName;
  // The object the instance goes under; the spawner's own object when not set.
  platform::Handle<platform::GameObject> ParentTransform;
  platform::Color OverrideColor = platform::Color::White();

  // Destroys the current instance and requests the template; the callback gets the instance (none
  // when nothing could be made).
  void Spawn(Spawned callback = {});
  // Tints every engine-UI image of the instance (and its active descendants) and remembers the
  // colour; without an instance nothing happens and nothing is remembered.
  void SetColor(const platform::Color& color);
  platform::GameObject* SpawnedObject() const { return _spawnedObject.Get(); }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void DestroySpawned();

  platform::Handle<platform::GameObject> _spawnedObject;
};

}  // namespace ashvale
