#pragma once

#include <functional>

#include "platform/engine/Component.h"

namespace ashvale {

// The waiting-rewards badge that the realm's beacon and entry dialog hold. What it counts comes
// with the realm's call to action; until then it never shows and never calls its visibility
// callback. Main thread only.
class Component_ArcadiaCallToActionTooltip final : public platform::Component {
 public:
  using VisibilityChanged = std::function<void(bool visible)>;

  Component_ArcadiaCallToActionTooltip() : platform::Component(platform::Ticks::None) {}

  // Listens for the badge's count; the callback (may be empty) hears each change of visibility.
  void SubscribeEvents(VisibilityChanged onVisibilityChanged) { m_onVisibilityChanged = std::move(onVisibilityChanged); }
  void UnsubsribeEvents() { m_onVisibilityChanged = nullptr; }
  // Shows the badge as the current count asks.
  void Init() {}
  bool IsVisible() const { return false; }

 private:
  VisibilityChanged m_onVisibilityChanged;
};

}  // namespace ashvale
