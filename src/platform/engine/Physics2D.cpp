#include "platform/engine/Physics2D.h"

#include <algorithm>

#include "platform/engine/Engine.h"

namespace platform {

std::vector<Collider2D*> Physics2D::OverlapPointAll(const Vector2& point) {
  Engine* engine = Engine::Current();
  return engine ? OverlapPointAll(*engine, point) : std::vector<Collider2D*>{};
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(Engine& engine, const Vector2& point) {
  std::vector<Collider2D*> hits;
  for (Collider2D* collider : engine.FindObjectsOfType<Collider2D>()) {
    if (!collider->enabled() || collider->IsDestroyPending() || collider->gameObject().IsDestroyPending()) continue;
    if (collider->OverlapPoint(point)) hits.push_back(collider);
  }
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
