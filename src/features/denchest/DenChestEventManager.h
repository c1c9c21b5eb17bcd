#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/EventHandlerList.h"
#include "app/QVNakamaCompetitionApi.h"
#include "core/SystemEventType.h"
#include "features/denchest/DenChestConfigManager.h"
#include "features/denchest/DenChestServices.h"
#include "net/SystemEventManager.h"
#include "platform/async/Task.h"

namespace ashvale {

// The life cycle of a loaded den chest event: it notices a new event, polls for its start and its
// end, fetches the stored end notice when the den chat is offline, works out the chest the player
// may claim from an end notice, and answers whether the event runs, whether the player is eligible
// and whether the den completed the chest. It also owns the retry routine that re-fetches the
// configuration after an error and after an event's end. Static, main thread only.
class DenChestEventManager {
 public:
  using Bus = SystemEventManager<SystemEventType>;
  using Results = std::vector<QVNakamaCompetitionApi::DenChestResults>;

  static constexpr double START_CHECK_SECONDS = 5.111;
  static constexpr double END_CHECK_SECONDS = 5.333;
  static constexpr std::array<std::int32_t, 7> RETRY_TIMES{7, 31, 59, 151, 359, 1021, 4093};
  static constexpr std::int32_t MAX_EVENT_COMPLETE_COMMUNICATIONS = 5;

  // Told of an event's start and end, on the den chest in use (DenChestContextState).
  static EventHandlerList<const std::string&>& OnDenChestEventStarted() {
    return DenChestContextState::Current().EventStarted();
  }
  static EventHandlerList<const std::string&>& OnDenChestEventEnded() {
    return DenChestContextState::Current().EventEnded();
  }

  // The den chest points as the point system answers them: the player's acknowledged plus unsent
  // points and the den's total. Set by the point system while it lives; none: no point system.
  struct ScoreSource {
    std::function<std::int32_t()> myScore;
    std::function<std::int32_t()> total;
  };
  static void SetScoreSource(std::optional<ScoreSource> source);

  // Subscribes to the parsed stored notices of the bus, starts the configuration and loads the
  // event-complete message count and the last played event.
  static void Init(Bus* bus);
  static void Dispose();

  static bool IsConfigLoaded();
  static std::string GetCurrentEventId();
  static bool IsDenChestEventStarted();
  static bool IsDenChestEventEnded();
  static bool IsDenChestEventOnGoing();
  static bool DidUserPassEligibility();
  static bool DidDenCompleteEvent();
  static bool ShouldCommunicateEventComplete();
  static void IncrementEventCompleteCommunication();
  static std::int32_t EventCompleteCommunicationCount();

  // After each finished fetch of the configuration.
  static void OnConfigLoaded();

  // The retry routine: after 1 second (and, for an end check, a random 1 to 120 seconds) it
  // re-fetches the configuration, then again after 7, 31, 59, 151, 359, 1021 and from then on
  // 4093 seconds. One runs at a time; starting it again restarts it.
  static void WaitAndFetchDenChestEventConfig(bool isEndCheck);
  static void StopWaitAndFetch();
  static bool IsWaitAndFetchRunning();
  // The game root's side of the routine: on Error it starts (not as an end check) unless it runs,
  // FetchingConfig and Cleared change nothing, every other status stops it; an event's end starts
  // it as an end check unless it runs.
  static void OnGameConfigStatusChanged(DenChestConfigStatus status);
  static void OnGameEventEnded(const std::string& eventId);

  static platform::Task<bool> CalculateClaimableChest(Results results);
  static void HandleParsedPersistentNotifications(Bus::SystemEvent event);
  static void StoreCalculatedClaimableChest(std::int32_t level);
  static void StoreClaimableChestLeaderboardID(const std::string& leaderboardId);
  static void ResetExpectedEndNotificationID();

 private:
  static void InitCachedData();
  static void StartStartCheck();
  static void StartEndCheck();
  static void StopStartCheck();
  static void StopEndCheck();
  static void DoStartDenChestEvent(const std::string& eventId);
  static void DoEndDenChestEvent(const std::string& eventId);
  static void RetryStep();
  // Polls the den service every 100 ms until it is up, for at most 10 seconds.
  static platform::Task<void> WaitForDenService();
  static platform::Task<void> HandleEndNotices(std::vector<DenChestEndNotice> notices);
};

}  // namespace ashvale
