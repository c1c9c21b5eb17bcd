#pragma once

#include <memory>
#include <string>

#include "platform/engine/Component.h"

namespace platform {

// Sorts every renderer under its object as one unit: the group's sorting layer and order replace
// theirs when the tree is drawn. Headless, it only records the layer and the order.
class SortingGroup final : public Component {
 public:
  SortingGroup() : Component(Ticks::None) {}

  const std::string& sortingLayerName() const { return m_sortingLayerName; }
  void SetSortingLayerName(std::string name) { m_sortingLayerName = std::move(name); }
  int sortingOrder() const { return m_sortingOrder; }
  void SetSortingOrder(int order) { m_sortingOrder = order; }

  std::unique_ptr<Component> CloneComponent() const override {
    auto copy = std::make_unique<SortingGroup>();
    copy->m_sortingLayerName = m_sortingLayerName;
    copy->m_sortingOrder = m_sortingOrder;
    return copy;
  }

 private:
  std::string m_sortingLayerName = "Default";
  int m_sortingOrder = 0;
};

}  // namespace platform
