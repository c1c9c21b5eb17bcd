/*
 * Changes draw order by giving renderers copies of their materials that sit at another render
 * queue, so the base materials stay as they were. The modifier records base materials in its
 * widget Init, works out the wanted queue in each Update and, when that number changes, takes
 * matching copies from a process-wide cache. The other component bypasses the cache: it makes one
 * copy of its own in Start, with whatever queue it holds by then.
 */
#include "board/Component_RenderQueue.h"

#include <algorithm>
#include <string>

#include "core/GlobalsSceneUtils.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Material.h"
#include "platform/engine/Renderer.h"
#include "platform/ui/UIWidget.h"

namespace ashvale {
namespace {

// Base material -> (queue -> copy at that queue). Keyed by the base's address; the base is kept alive
// by the entry, so an address is never reused while it is cached.
struct MaterialCache {
  std::map<const platform::Material*, std::pair<std::shared_ptr<platform::Material>,
                                                std::map<int, std::shared_ptr<platform::Material>>>>
      entries;
  // Counts copies over all bases and queues, which spares CachedMaterialCount a walk through the
  // nested maps.
  std::size_t copies = 0;
};

MaterialCache& Cache() {
  static MaterialCache cache;
  return cache;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Component_RenderQueueModifier

void Component_RenderQueueModifier::Init(int renderQueue, RenderQueueModifierID type) {
  m_renderQueue = renderQueue;
  m_renderModifierType = type;
  useRelativeWidget = false;
}

void Component_RenderQueueModifier::Init(platform::Component& widget, RenderQueueModifierID type) {
  m_relativeWidget = &widget;
  m_renderModifierType = type;
  // Zero stands for nothing applied yet, so the next Update assigns copies again even if the new
  // widget yields the same nonzero queue as the old one.
  _lastQueue = 0;
  useRelativeWidget = true;
  for (platform::Renderer* renderer :
       gameObject().GetComponentsInChildren<platform::Renderer>(platform::IncludeInactive::Yes)) {
    // A repeated Init must not register a renderer twice: its shared material may by then be a
    // queue copy, which would be recorded as a second base.
    const bool known = std::any_of(_defaultMaterialMap.begin(), _defaultMaterialMap.end(),
                                   [renderer](const auto& entry) { return entry.first.Get() == renderer; });
    // The base is held weakly here; once a copy has been made, the cache entry keeps it alive.
    if (!known) _defaultMaterialMap.emplace_back(renderer, renderer->sharedMaterial());
  }
}

std::shared_ptr<platform::Material> Component_RenderQueueModifier::MaterialAtQueue(
    const std::shared_ptr<platform::Material>& base, int queue) {
  MaterialCache& cache = Cache();
  // Both lookups insert an empty slot when they find nothing, and the null tests fill it. The base
  // is dereferenced for the copy, so it must not be null; Update checks that first.
  auto& entry = cache.entries[base.get()];
  if (!entry.first) entry.first = base;
  auto& copy = entry.second[queue];
  if (!copy) {
    copy = std::make_shared<platform::Material>(*base);
    copy->SetRenderQueue(queue);
    ++cache.copies;
  }
  return copy;
}

std::size_t Component_RenderQueueModifier::CachedMaterialCount() {
  return Cache().copies;
}

void Component_RenderQueueModifier::Update() {
  int base = m_renderQueue;
  if (useRelativeWidget) {
    const auto* widget = dynamic_cast<const platform::UIWidget*>(m_relativeWidget.Get());
    // With the widget gone, of another type or without a draw-call queue, the materials stay as
    // they are and the next Update tries again.
    if (!widget || !widget->drawCallRenderQueue()) return;
    base = *widget->drawCallRenderQueue();
  }
  // A base of 3000 gives 3001 for FRONT and 2999 for any other type.
  const int wanted = m_renderModifierType == RenderQueueModifierID::FRONT ? base + 1 : base - 1;
  if (wanted == _lastQueue) return;
  _lastQueue = wanted;
  for (auto& [renderer, material] : _defaultMaterialMap) {
    platform::Renderer* live = renderer.Get();
    const std::shared_ptr<platform::Material> baseMaterial = material.lock();
    if (!live || !baseMaterial) continue;
    live->SetSharedMaterial(MaterialAtQueue(baseMaterial, wanted));
  }
}

void Component_RenderQueueModifier::SetSortingLayerOnAll(platform::GameObject& root,
                                                         std::string_view sortingLayerName) {
  GlobalsSceneUtils::SetSortingLayerOnAll(root, sortingLayerName, GlobalsSceneUtils::SortOrderTransferTypeID::CollapseToZ);
}

// ---------------------------------------------------------------------------------------------
// Component_SetRenderQueue

std::unique_ptr<platform::Component> Component_SetRenderQueue::CloneComponent() const {
  auto copy = std::make_unique<Component_SetRenderQueue>();
  // The material copy is not carried over, so a clone does not share it with the original.
  copy->m_renderQueue = m_renderQueue;
  return copy;
}

void Component_SetRenderQueue::Start() {
  // The object's renderer (a particle effect draws through the renderer on its own object).
  platform::Renderer* renderer = gameObject().GetComponent<platform::Renderer>();
  if (!renderer || !renderer->sharedMaterial()) return;
  // Setting the queue on a copy leaves other users of the shared material at their old queue.
  m_material = std::make_shared<platform::Material>(*renderer->sharedMaterial());
  m_material->SetRenderQueue(m_renderQueue);
  renderer->SetMaterial(m_material);
}

void Component_SetRenderQueue::OnDestroy() {
  // Gives up this component's reference only; the copy is freed once no other shared_ptr holds it.
  m_material.reset();
}

}  // namespace ashvale
