#pragma once

#include "app/EventHandlerList.h"
#include "platform/engine/Component.h"

namespace ashvale::compliance_ui {

// Tells the compliance service (and its dialogs) when the application goes to the background and
// comes back; the service finds or makes it on the object named kObjectName. Apart from the core
// compliance service's notifier of the same name.
class ApplicationPauseNotifier final : public platform::Component {
 public:
  static constexpr const char* kObjectName = "ApplicationPauseNotifier";

  ApplicationPauseNotifier() : platform::Component(platform::Ticks::None) {}

  void AddOnApplicationPauseStatus(const EventHandlerList<bool>::Handler& handler) { m_onPause.Add(handler); }
  void RemoveOnApplicationPauseStatus(const EventHandlerList<bool>::Handler& handler) { m_onPause.Remove(handler); }

 protected:
  void OnApplicationPause(bool paused) override { m_onPause.Invoke(paused); }

 private:
  EventHandlerList<bool> m_onPause;
};

}  // namespace ashvale::compliance_ui
