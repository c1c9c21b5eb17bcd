#pragma once

#include <cstdint>
#include <functional>
#include <utility>

#include "platform/engine/Component.h"

namespace ashvale {

// The switch between paying gems and watching a video: bound to a gem-cost getter, it renders the
// current cost. Headless, it keeps the getter and the last cost it rendered.
class Component_W2E_Toggler final : public platform::Component {
 public:
  using GemCostGetter = std::function<std::int32_t()>;

  Component_W2E_Toggler() : platform::Component(platform::Ticks::None) {}

  void Init(GemCostGetter getter, bool sendVisibilityStats) {
    m_getter = std::move(getter);
    m_sendVisibilityStats = sendVisibilityStats;
    m_renderedCost = m_getter ? m_getter() : 0;
    ++m_inits;
  }

  std::int32_t RenderedCost() const { return m_renderedCost; }
  bool SendsVisibilityStats() const { return m_sendVisibilityStats; }
  int Inits() const { return m_inits; }

 private:
  GemCostGetter m_getter;
  bool m_sendVisibilityStats = false;
  std::int32_t m_renderedCost = 0;
  int m_inits = 0;
};

}  // namespace ashvale
