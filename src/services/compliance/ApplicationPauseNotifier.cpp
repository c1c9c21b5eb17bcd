/*
 * Finds the pause notifier by its object's name, or creates it on an object kept across scene
 * loads, so that callers share one component.
 */
#include "services/compliance/ApplicationPauseNotifier.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace ashvale {

ApplicationPauseNotifier* ApplicationPauseNotifier::GetInstance(platform::Engine* engine) {
  if (!engine) return nullptr;
  if (platform::GameObject* found = engine->Find(kObjectName))
    if (auto* notifier = found->GetComponent<ApplicationPauseNotifier>()) return notifier;
  // Also reached when an object of that name exists but lacks the component.
  platform::GameObject* object = engine->CreateGameObject(kObjectName);
  engine->DontDestroyOnLoad(object);
  return object->AddComponent<ApplicationPauseNotifier>();
}

}  // namespace ashvale
