/*
 * Lends progress bars out and takes them back for reuse, tracking them in a free list and a taken
 * list. Take moves a bar from the free list or instantiates one; Return restores its width, hides
 * it and moves it back. Both lists hold handles, so bars destroyed elsewhere drop out instead of
 * being lent again.
 */
#include "ui/ProgressBarPool.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UIWidget.h"

namespace ashvale {

// m_hasParent remembers that a parent was given, which tells a pool made without one from a pool
// whose parent has since been destroyed.
ProgressBarPool::ProgressBarPool(platform::Engine& engine, std::string templateName, platform::GameObject* parent)
    : m_engine(engine), m_templateName(std::move(templateName)), m_parent(parent), m_hasParent(parent != nullptr) {}

void ProgressBarPool::RegisterHealMeterTemplate(platform::Engine& engine) {
  if (engine.HasTemplate(k_healMeterTemplate)) return;
  engine.RegisterTemplate(k_healMeterTemplate, [&engine](platform::GameObject& bar) {
    bar.AddComponent<platform::UIWidget>()->SetWidth(k_healMeterWidth);
    bar.AddComponent<platform::ProgressBar>();
    engine.CreateGameObject("Label", &bar.transform())->AddComponent<platform::TextLabel>();
  });
}

platform::GameObject* ProgressBarPool::Take() {
  // Dead handles go first, so the one picked from the back of the free list below is a live bar.
  std::erase_if(m_free, [](const auto& handle) { return handle.Get() == nullptr; });
  std::erase_if(m_taken, [](const auto& handle) { return handle.Get() == nullptr; });
  platform::GameObject* bar = nullptr;
  if (!m_free.empty()) {
    bar = m_free.back().Get();
    m_free.pop_back();
  } else {
    platform::GameObject* parent = m_parent.Get();
    if (m_hasParent && !parent) return nullptr;  // the interface is going away
    bar = m_engine.InstantiateTemplate(m_templateName, parent ? &parent->transform() : nullptr);
    if (!bar) return nullptr;
    // The width is read once, from the first bar made, before its taker can resize it.
    if (!m_knowsTemplateWidth) {
      if (const auto* widget = bar->GetComponentInChildren<platform::UIWidget>(platform::IncludeInactive::Yes))
        m_templateWidth = widget->width();
      m_knowsTemplateWidth = true;
    }
  }
  m_taken.emplace_back(bar);
  bar->SetActive(true);
  return bar;
}

void ProgressBarPool::Return(platform::GameObject& bar) {
  const auto it = std::find_if(m_taken.begin(), m_taken.end(), [&bar](const auto& h) { return h.Get() == &bar; });
  // A second Return of the same bar ends here too, so no bar can enter the free list twice and be
  // lent to two takers.
  if (it == m_taken.end()) return;
  m_taken.erase(it);
  // A heal meter made 250 wide and resized to 400 by its taker goes back to 250. Inactive children
  // are searched as well, since the taker may have hidden the bar.
  if (auto* widget = bar.GetComponentInChildren<platform::UIWidget>(platform::IncludeInactive::Yes);
      widget && m_knowsTemplateWidth)
    widget->SetWidth(m_templateWidth);
  bar.SetActive(false);
  m_free.emplace_back(&bar);
}

void ProgressBarPool::Prefill(std::size_t count) {
  // Bars are taken all at once so that each take makes a new one, then given back.
  std::vector<platform::GameObject*> made;
  // Free bars are taken before new ones are made. With one free, one taken and a count of 5, the
  // loop takes the free bar and makes three; returning those four leaves four free and one taken.
  while (FreeCount() + TakenCount() < count) {
    platform::GameObject* bar = Take();
    // A failed take adds nothing to the total, so going on could loop forever.
    if (!bar) break;
    made.push_back(bar);
  }
  for (platform::GameObject* bar : made) Return(*bar);
}

std::size_t ProgressBarPool::FreeCount() const {
  return static_cast<std::size_t>(
      std::count_if(m_free.begin(), m_free.end(), [](const auto& h) { return h.Get() != nullptr; }));
}

std::size_t ProgressBarPool::TakenCount() const {
  return static_cast<std::size_t>(
      std::count_if(m_taken.begin(), m_taken.end(), [](const auto& h) { return h.Get() != nullptr; }));
}

}  // namespace ashvale
