#pragma once

#include <functional>

#include "core/SystemEventType.h"
#include "net/SystemEventManager.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace platform {
class Engine;
class GameObject;
class TextLabel;
}  // namespace platform

namespace ashvale {

// The HUD's call to the realm: after a new reward was sent there it shows the waiting count for ten
// whole seconds (paused while a full-screen dialog is open, ended when the entry dialog opens), and a
// tap opens the realm's entry dialog. Main thread only.
class Component_ArcadiaCTAHUDTooltip final : public platform::Component {
 public:
  static constexpr const char* k_template = "ArcadiaCTAHUDTooltip";
  static constexpr float SHOWING_TIME = 10.0f;
  using Bus = SystemEventManager<SystemEventType>;

  Component_ArcadiaCTAHUDTooltip() : platform::Component(platform::Ticks::Update) {}

  platform::Handle<platform::GameObject> _root;
  platform::Handle<platform::TextLabel> _notificationCountText;

  bool HasNewNotification() const;
  void Init();
  void OnButtonClick();
  float ShowingTimeLeft() const { return _showingTimeLeft; }
  bool IsShowing() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void OnCountChanged(Bus::SystemEvent) { Init(); }
  void OnEntryPopupOpened(Bus::SystemEvent);
  void OnFullScreenEnabled();
  void OnFullScreenDisabled();
  void StartTimer(float seconds);
  void StopTimer() { m_timerRunning = false; }
  void Hide();

  bool _isFullScreen = false;
  float _showingTimeLeft = 0.0f;
  bool m_timerRunning = false;
  float m_secondElapsed = 0.0f;
  bool m_listening = false;
  Bus* m_subscribedBus = nullptr;
};

// The tooltip's HUD template (k_template), in the camp HUD's right column.
void RegisterArcadiaCTAHUDTooltipTemplate(platform::Engine& engine);

}  // namespace ashvale
