#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/ui/RectTransform.h"
#include "ui/scroll/Cursor.h"
#include "ui/scroll/QVScrollViewElement.h"
#include "ui/scroll/QVScrollViewElementData.h"
#include "ui/scroll/QVScrollViewSortMethod.h"

namespace ashvale {

// A scroll view that shows its data items through a pool of elements made from one template, in the
// order they were added. Headless, every added item is shown (there is no viewport to scroll).
class QVScrollView final : public platform::Component {
 public:
  template <class T>
  using Cursor = ashvale::Cursor<T>;
  using SortMethod = QVScrollViewSortMethod;

  QVScrollView() : platform::Component(platform::Ticks::None) {}

  // Horizontal movement allowed (the elements then track their visibility along x).
  bool horizontal = false;
  // The visible window; without one the scroll view's own rect serves.
  platform::Handle<platform::RectTransform> viewport;
  // The viewport's world corners: lower left, upper left, upper right, lower right (all zero
  // without a rect).
  std::array<platform::Vector3, 4> ViewportWorldCorners() const;

  // The template the elements are made from (its root carries a QVScrollViewElement).
  void Initialize(std::string elementTemplate) { m_template = std::move(elementTemplate); }
  // Every element back to the pool; no data items.
  void Clear();
  // Appends the item at the end, shown by a pooled or new element. Logs an error and shows nothing
  // without a usable template.
  void AddElement(std::shared_ptr<QVScrollViewElementData> data);

  // The elements showing items, in item order.
  std::vector<QVScrollViewElement*> Elements() const;
  std::size_t PooledCount() const { return m_pool.size(); }
  const std::string& ElementTemplate() const { return m_template; }

 private:
  std::string m_template;
  std::vector<platform::Handle<QVScrollViewElement>> m_shown;
  std::vector<platform::Handle<QVScrollViewElement>> m_pool;
};

}  // namespace ashvale
