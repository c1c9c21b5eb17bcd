#pragma once

#include "app/EventHandlerList.h"
#include "platform/engine/Component.h"

namespace platform {
class Engine;
}

namespace ashvale {

using ApplicationPauseHandler = platform::Delegate<void(bool paused)>;

// Tells the compliance services when the application goes to the background and comes back: the
// engine's pause callbacks of one object that survives scene loads.
class ApplicationPauseNotifier final : public platform::Component {
 public:
  static constexpr const char* kObjectName = "ComplianceApplicationPauseNotifier";

  ApplicationPauseNotifier() : platform::Component(platform::Ticks::None) {}

  // The notifier of the object named kObjectName, made (and kept across scene loads) when there is
  // none; null without an engine.
  static ApplicationPauseNotifier* GetInstance(platform::Engine* engine);

  void AddOnApplicationPauseStatus(const ApplicationPauseHandler& handler) { m_onPause.Add(handler); }
  void RemoveOnApplicationPauseStatus(const ApplicationPauseHandler& handler) { m_onPause.Remove(handler); }

 protected:
  void OnApplicationPause(bool paused) override { m_onPause.Invoke(paused); }

 private:
  EventHandlerList<bool> m_onPause;
};

}  // namespace ashvale
