/*
 * Loads a bundled template by name and keeps the resulting instance in one handle. Enabling
 * requests the template when that handle is empty; the load's completion instantiates it, stores
 * it, tints it and only then answers the callback. Disabling or destroying the spawner destroys
 * the instance and empties the handle, except that a disabled spawner without ParentTransform
 * keeps its instance for the next enabling.
 */
#include "ui/widgets/fitting/Component_UGUI_BundledPrefabSpawner_Auto.h"

#include <memory>
#include <utility>

#include "assets/PrefabDB.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Graphic.h"
#include "ui/widgets/UIUtils.h"

namespace ashvale {

void Component_UGUI_BundledPrefabSpawner_Auto::OnEnable() {
  if (!_spawnedObject) Spawn();
}

void Component_UGUI_BundledPrefabSpawner_Auto::OnDisable() {
  // An instance under another parent lives outside this object: it goes with the spawner's
  // disabling; one under the spawner is disabled along with it.
  if (ParentTransform) DestroySpawned();
}

void Component_UGUI_BundledPrefabSpawner_Auto::OnDestroy() {
  DestroySpawned();
}

void Component_UGUI_BundledPrefabSpawner_Auto::DestroySpawned() {
  if (platform::GameObject* spawned = _spawnedObject.Get()) engine().Destroy(spawned);
  _spawnedObject = nullptr;
}

void Component_UGUI_BundledPrefabSpawner_Auto::Spawn(Spawned callback) {
  DestroySpawned();
  // The load may finish after the spawner is gone, so the lambda holds a handle instead of this;
  // nothing is made then, and the caller's callback gets null.
  const platform::Handle<Component_UGUI_BundledPrefabSpawner_Auto> self(this);
  PrefabDB::GetPrefabAsync(PrefabName, [self, callback = std::move(callback)](std::shared_ptr<const Prefab> prefab) {
    platform::GameObject* instance = nullptr;
    if (Component_UGUI_BundledPrefabSpawner_Auto* spawner = self.Get(); spawner && prefab) {
      platform::Transform* parent =
          spawner->ParentTransform ? &spawner->ParentTransform->transform() : &spawner->transform();
      instance = prefab->Instantiate(parent);
      if (instance) {
        spawner->_spawnedObject = instance;
        // White means no tint and leaves the template's own colours. SetColor reads
        // _spawnedObject, so the handle has to be stored first.
        if (!(spawner->OverrideColor == platform::Color::White())) spawner->SetColor(spawner->OverrideColor);
      }
    }
    if (callback) callback(instance);
  });
}

void Component_UGUI_BundledPrefabSpawner_Auto::SetColor(const platform::Color& color) {
  platform::GameObject* spawned = _spawnedObject.Get();
  if (!spawned) return;
  OverrideColor = color;
  UIUtils::SafeSetColor(spawned->GetComponentsInChildren<platform::Image>(), color);
}

}  // namespace ashvale
