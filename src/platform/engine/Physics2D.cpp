#include "platform/engine/Physics2D.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/FoundComponents.h"

namespace platform {

std::vector<Collider2D*> Physics2D::OverlapPointAll(const Vector2& point) {
  Engine* engine = Engine::Current();
  return engine ? OverlapPointAll(*engine, point) : std::vector<Collider2D*>{};
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(Engine& engine, const Vector2& point) {
  // Asked every frame for the point under the cursor: the colliders of the last search are kept (one
  // list per thread, as engines may run on several).
  thread_local FoundComponents<Collider2D> colliders;
  std::vector<Collider2D*> hits;
  colliders.FindFirst(engine, [&](Collider2D& collider) {
    if (collider.enabled() && !collider.IsDestroyPending() && !collider.gameObject().IsDestroyPending() &&
        collider.OverlapPoint(point))
      hits.push_back(&collider);
    return false;
  });
  std::stable_sort(hits.begin(), hits.end(), [](const Collider2D* a, const Collider2D* b) {
    return a->transform().position().z < b->transform().position().z;
  });
  return hits;
}

Collider2D* Physics2D::OverlapPoint(const Vector2& point) {
  const auto hits = OverlapPointAll(point);
  return hits.empty() ? nullptr : hits.front();
}

}  // namespace platform
