#include "board/BoardPrefabs.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace ashvale {

platform::GameObject* BoardPrefabs::CreateFromPrefab(std::string_view templateName) {
  platform::Engine* engine = platform::Engine::Current();
  if (!engine || templateName.empty() || !engine->HasTemplate(templateName)) return nullptr;
  return engine->InstantiateTemplate(templateName);
}

platform::GameObject* BoardPrefabs::CreateFromPrefabAt(std::string_view templateName,
                                                       const platform::Vector3& position) {
  platform::GameObject* created = CreateFromPrefab(templateName);
  if (created) created->transform().SetPosition(position);
  return created;
}

}  // namespace ashvale
