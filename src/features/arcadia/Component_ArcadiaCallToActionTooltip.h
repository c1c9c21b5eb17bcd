#pragma once

#include <functional>

#include "core/SystemEventType.h"
#include "net/SystemEventManager.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace platform {
class TextLabel;
}

namespace ashvale {

// The waiting-rewards badge that the realm's beacon and entry dialog hold: visible exactly while the
// call to action counts rewards waiting in the realm, showing the count. Main thread only.
class Component_ArcadiaCallToActionTooltip final : public platform::Component {
 public:
  using Bus = SystemEventManager<SystemEventType>;
  using VisibilityChanged = std::function<void(bool visible)>;

  Component_ArcadiaCallToActionTooltip() : platform::Component(platform::Ticks::None) {}

  // Listens for the count's changes; the callback (may be empty) hears each change of visibility.
  void SubscribeEvents(VisibilityChanged onVisibilityChanged);
  void UnsubsribeEvents();
  // Shows the badge as the current count asks.
  void Init();
  void SetVisibility(bool visible);
  bool IsVisible() const;

  platform::Handle<platform::TextLabel> _notificationCountText;

 protected:
  void OnDestroy() override { UnsubsribeEvents(); }

 private:
  void OnCountChanged(Bus::SystemEvent) { Init(); }
  VisibilityChanged m_onVisibilityChanged;
  Bus* m_subscribedBus = nullptr;
};

}  // namespace ashvale
