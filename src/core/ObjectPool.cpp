/*
 * Keeps copies of a template object for reuse, the longest-waiting copy first. A freshly made copy
 * also goes through Return, so Request ends the same way for new and reused copies: take the front
 * of the queue and activate it. Queue entries are handles that read as empty once their object is
 * destroyed elsewhere.
 */
#include "core/ObjectPool.h"

#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"

namespace ashvale {

ObjectPool::ObjectPool(platform::Transform* container, platform::GameObject* prefab, int countInit)
    : m_container(container ? &container->gameObject() : nullptr), m_prefab(prefab) {
  for (int i = 0; i < countInit; ++i) {
    platform::GameObject* copy = MakeCopy();
    // Without a template each further round would only log the same error again.
    if (!copy) break;
    Return(copy);
  }
}

platform::GameObject* ObjectPool::MakeCopy() {
  platform::GameObject* prefab = m_prefab.Get();
  if (!prefab) {
    platform::EngineLog::LogError("The Object you want to instantiate is null.");
    return nullptr;
  }
  return prefab->engine().Instantiate(*prefab);
}

void ObjectPool::Return(platform::GameObject* object) {
  if (!object) return;
  // A copy returned twice is queued once, so it is never handed out to two callers.
  for (const auto& queued : m_objectsFree)
    if (queued == object) return;
  m_objectsFree.emplace_back(object);
  platform::GameObject* container = m_container.Get();
  object->transform().SetParent(container ? &container->transform() : nullptr);
  object->SetActive(false);
}

platform::GameObject* ObjectPool::Request() {
  while (!m_objectsFree.empty() && !m_objectsFree.front()) m_objectsFree.pop_front();
  if (m_objectsFree.empty()) {
    platform::GameObject* copy = MakeCopy();
    if (!copy) return nullptr;
    // The queue was empty, so this copy becomes the front entry taken below, already placed under
    // the container.
    Return(copy);
  }
  platform::GameObject* object = m_objectsFree.front().Get();
  m_objectsFree.pop_front();
  object->SetActive(true);
  return object;
}

}  // namespace ashvale
