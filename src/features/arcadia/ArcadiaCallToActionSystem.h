#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "core/GameSystem.h"
#include "core/SystemEventType.h"
#include "net/SystemEventManager.h"

namespace ashvale {

// The call to action's persisted state: rewards waiting in the realm and when they were announced.
struct ArcadiaCallToActionState {
  using Time = std::chrono::sys_time<std::chrono::milliseconds>;
  // The zero date-time (0001-01-01T00:00:00).
  static Time Zero();

  std::int32_t notificationCount = 0;
  Time lastNotificationTimeUtc = Zero();
  Time lastHUDTooltipShownTimeUtc = Zero();

  // The JSON text: an object with the three fields, date-times as ISO 8601 UTC text.
  std::string ToJson() const;
  // None for empty text; an unreadable text sets error (and answers none).
  static std::optional<ArcadiaCallToActionState> FromJson(const std::string& text, bool& error);
};

// Counts the rewards sent to the realm while the player is elsewhere, keeps the count with its
// timestamps in the preference "arcadia_cta_state", and announces each change of the count
// (OnArcadiaCallToActionNotificationCountChanged). A load of the realm's level clears the count.
class ArcadiaCallToActionSystem final : public GameSystem {
 public:
  static constexpr const char* CALL_TO_ACTION_STATE_KEY = "arcadia_cta_state";
  using Bus = SystemEventManager<SystemEventType>;
  using Time = ArcadiaCallToActionState::Time;
  struct Services {
    std::function<Bus*()> eventBus;
    // The string preference (empty when unset), its write without flushing, and persisting the store.
    std::function<std::string(const std::string& key)> getString;
    std::function<void(const std::string& key, const std::string& value)> setString;
    std::function<void()> persist;
    std::function<Time()> utcNow;
  };
  // One set per game context (ContextSlot); a test owns its own. Empty members take the game's: the
  // root's queue, the preference store and the device clock.
  static const Services& GetServices();

  // Rewards were sent to the realm; nothing without the system.
  static void OnArcadiaRewardClaimed(std::int32_t amount);

  void OnArcadiaChestReward(std::int32_t amount);
  void IncreaseNotificationCount(std::int32_t amount);
  void ResetNotificationCount();
  void SetNotificationCount(std::int32_t count);
  void OnHudTooltipShown();
  void SaveState();
  void OnLevelLoaded(Bus::SystemEvent event);

  bool HasState() const { return m_state.has_value(); }
  std::int32_t NotificationCount() const { return m_state ? m_state->notificationCount : 0; }
  Time LastNotificationTimeUtc() const { return m_state ? m_state->lastNotificationTimeUtc : ArcadiaCallToActionState::Zero(); }
  Time LastHUDTooltipShownTimeUtc() const {
    return m_state ? m_state->lastHUDTooltipShownTimeUtc : ArcadiaCallToActionState::Zero();
  }

 protected:
  void OnInit() override;
  void OnDispose() override;

 private:
  std::optional<ArcadiaCallToActionState> m_state;
  Bus* m_subscribedBus = nullptr;
};

}  // namespace ashvale
