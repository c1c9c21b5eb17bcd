/*
 * Loads the single hint controller on request and switches its object on or off by the stored
 * choice, with the controller's handle and the loading flag as shared static state; an object made
 * inactive ends its hint loop.
 */
#include "features/liveevents/hints/HintManager.h"

#include <memory>

#include "assets/PrefabDB.h"
#include "features/liveevents/hints/DenEventHintcontroller.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Preferences.h"

namespace ashvale {

void HintManager::InitDenHints(platform::Engine& engine) {
  if (_denEventHintcontroller.Get() || _loading) return;
  // Set before the request, so the flag ends up false even if the callback runs at once; it also
  // turns away a second call while the prefab loads.
  _loading = true;
  platform::Engine* owner = &engine;
  PrefabDB::GetPrefabAsync(DenEventHintcontroller::kTemplateName, [owner](std::shared_ptr<const Prefab> prefab) {
    // Cleared whatever the outcome, so a failed load can be requested again.
    _loading = false;
    if (!prefab || _denEventHintcontroller.Get()) return;
    platform::GameObject* instance = prefab->Instantiate(nullptr);
    DenEventHintcontroller* controller = instance ? instance->GetComponent<DenEventHintcontroller>() : nullptr;
    if (!controller) return;
    _denEventHintcontroller = controller;
    platform::Preferences& preferences = owner->preferences();
    if (!preferences.HasKey(kPreferenceKey)) {
      preferences.SetInt(kPreferenceKey, 1);
      return;
    }
    instance->SetActive(preferences.GetInt(kPreferenceKey) == 1);
  });
}

bool HintManager::GetDenHintsActive(platform::Engine& engine) {
  platform::Preferences& preferences = engine.preferences();
  if (preferences.HasKey(kPreferenceKey)) return preferences.GetInt(kPreferenceKey) == 1;
  preferences.SetInt(kPreferenceKey, 1);
  return true;
}

void HintManager::SetDenHintsActive(bool active) {
  // Leaves the stored choice as it is; an object already in the wanted state is not touched.
  if (DenEventHintcontroller* controller = _denEventHintcontroller.Get()) {
    if (controller->gameObject().activeSelf() != active) controller->gameObject().SetActive(active);
  }
}

void HintManager::ToggleDenHints(platform::Engine& engine) {
  DenEventHintcontroller* controller = _denEventHintcontroller.Get();
  if (!controller) return;
  platform::Preferences& preferences = engine.preferences();
  const bool wasOn = preferences.GetInt(kPreferenceKey, 0) == 1;
  controller->gameObject().SetActive(!wasOn);
  preferences.SetInt(kPreferenceKey, wasOn ? 0 : 1);
}

}  // namespace ashvale
