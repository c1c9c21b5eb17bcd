#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace ashvale {

// The data one element of a recycling scroll view shows.
class QVScrollViewElementData {
 public:
  virtual ~QVScrollViewElementData() = default;
  // Two data are the same item when this holds; by default only the same object is.
  virtual bool Equals(const QVScrollViewElementData& other) const { return this == &other; }

  bool Visible = true;
  bool VideosAllowed = false;
  int Row = 0;
  int Column = 0;
};

// One element of a recycling scroll view: the view binds a data item to it (Render), and tells it
// when it starts and stops showing that item.
class QVScrollViewElement : public platform::Component {
 public:
  // The bound data item, or none.
  const std::shared_ptr<QVScrollViewElementData>& Data() const { return m_data; }
  void Bind(std::shared_ptr<QVScrollViewElementData> data) {
    m_data = std::move(data);
    Render();
  }
  // The bound data changed.
  virtual void Render() {}
  virtual void OnActivate() {}
  virtual void OnDeactivate() {}
  // Put back into the pool.
  virtual void OnReset() {}

 protected:
  QVScrollViewElement() : platform::Component(platform::Ticks::None) {}
  explicit QVScrollViewElement(platform::Ticks ticks) : platform::Component(ticks) {}

 private:
  std::shared_ptr<QVScrollViewElementData> m_data;
};

// A scroll view that shows its data items through a pool of elements made from one template, in the
// order they were added. Headless, every added item is shown (there is no viewport to scroll).
class QVScrollView final : public platform::Component {
 public:
  QVScrollView() : platform::Component(platform::Ticks::None) {}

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
