/*
 * Turns a template name into a scene object through PrefabDB; an empty name gives null without
 * asking it.
 */
#include "board/BoardPrefabs.h"

#include "assets/PrefabDB.h"
#include "platform/engine/GameObject.h"

namespace ashvale {

platform::GameObject* BoardPrefabs::CreateFromPrefab(std::string_view templateName) {
  if (templateName.empty()) return nullptr;
  return PrefabDB::Instantiate(templateName);
}

platform::GameObject* BoardPrefabs::CreateFromPrefabAt(std::string_view templateName,
                                                       const platform::Vector3& position) {
  platform::GameObject* created = CreateFromPrefab(templateName);
  // With nothing created the move is skipped and the null goes back to the caller.
  if (created) created->transform().SetPosition(position);
  return created;
}

}  // namespace ashvale
