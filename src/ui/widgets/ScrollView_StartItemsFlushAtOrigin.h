#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/ui/UIGrid.h"
#include "platform/ui/UIScrollView.h"

namespace ashvale {

// Pins an older-toolkit scroll view to its origin for the first five frames in which its grid has
// children, so a list filled over a few frames starts at its first item; then removes itself. It
// removes itself at once without a scroll view on its object or a grid below it.
class ScrollView_StartItemsFlushAtOrigin final : public platform::Component {
 public:
  static constexpr int kPinnedFrames = 5;

  ScrollView_StartItemsFlushAtOrigin() : platform::Component(platform::Ticks::Update) {}

  int PinnedFrames() const { return m_updateCount; }

 protected:
  void Awake() override;
  void Update() override;

 private:
  void RemoveSelf();

  platform::Handle<platform::UIScrollView> m_scrollView;
  platform::Handle<platform::UIGrid> m_grid;
  int m_updateCount = 0;
};

}  // namespace ashvale
