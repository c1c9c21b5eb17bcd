#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "app/EventHandlerList.h"
#include "app/QVNakamaCompetitionApi.h"
#include "app/QVNakamaSessionApi.h"
#include "app/RpcResponse.h"
#include "backend/competition/Leaderboard.h"
#include "core/ContextSlot.h"
#include "platform/async/Task.h"
#include "platform/nakama/NakamaTypes.h"
#include "save/records/SaveData_Event.h"

namespace ashvale {

// The game's part in den competitions: it registers the player's den for the current live event's
// competition and for the den chest event, writes the player's points as tournament records,
// fetches and caches the tournaments' boards, answers the player's and the den's scores from them
// and applies the competition notices of the den chat. Only den competitions (PvP_Group) take part.
// A member of the game context (its calls reach the context in use); main thread only.
class QVNakamaCompetition {
 public:
  // The service the calls reach: the game context's in use, else the process one.
  static QVNakamaCompetition& Current() { return ContextSlot<QVNakamaCompetition>::Current(); }
  QVNakamaCompetition() = default;
  QVNakamaCompetition(const QVNakamaCompetition&) = delete;
  QVNakamaCompetition& operator=(const QVNakamaCompetition&) = delete;

  using Api = QVNakamaCompetitionApi;
  using Board = Leaderboard<Api::LeaderboardRecordMetadata>;
  using BoardPtr = std::shared_ptr<Board>;
  using Record = std::shared_ptr<LeaderboardRecord>;

  // The event states of the live events: the den rule lets a restricted competition move dens only
  // before it is live.
  enum class EventState : std::int32_t { Pending = 0, Countdown = 1, Live = 2, Finished = 3 };

  // What the service reads of the current live event.
  struct CurrentEvent {
    std::string id;
    QVEventType type = QVEventType::Grinding;
    EventState state = EventState::Pending;
    std::optional<Api::CompetitionConfig> competition;
    // For a wishing-well event: the well's competition metadata as JSON text; none when the event
    // has no wishing-well data; `wishingWellInvalid` when it has data that cannot be written.
    std::optional<std::string> wishingWellJson;
    bool wishingWellInvalid = false;
    // The event's save record, for an event that is not the current one yet (its registration);
    // none: the current event's.
    std::function<SaveData_Event*()> save;
  };

  // The den chest event's registration: its configuration's competition block and its event id.
  struct DenChestConfig {
    std::optional<Api::CompetitionConfig> competition;
    std::string denChestEventId;
  };

  // What the game gives the service; filled by the live events' install (and by tests). An empty
  // member answers as a game without it: no current event, no save record, nothing saved, no board
  // (0 healed cells), no analytics, no den chest.
  struct Hooks {
    std::function<std::optional<CurrentEvent>()> currentEvent;
    std::function<SaveData_Event*()> currentEventSave;
    std::function<void()> savePlayerFile;
    std::function<std::int32_t()> healedCellCount;
    // The leaderboard analytics event: event id, action ("join"), rank, records on the board.
    std::function<void(const std::string& eventId, const std::string& action, std::int32_t rank, std::int32_t count)>
        sendEventLeaderboard;
    // The den chest: its current configuration, the member score update of its point system (none
    // when the system does not exist), the claimable chest of an ended chest, the system event
    // OnDenChestLeaderboardListed with the fetch answer, the den-leave state and the received-end
    // analytics.
    std::function<std::optional<DenChestConfig>()> denChestConfig;
    std::function<void(const std::string& ownerId, std::int32_t total)> updateDenChestMemberScore;
    std::function<platform::Task<bool>(std::vector<Api::DenChestResults> results)> calculateClaimableChest;
    std::function<void(const RpcResponseT<BoardPtr>& listed)> raiseDenChestLeaderboardListed;
    std::function<bool()> isPlayerInLeaveBlockerState;
    std::function<void()> resetDenLeaveState;
    std::function<void(const std::string& source)> sendDenChestEndReceived;
    // The processed den chest end ids' store (the preference's JSON text); none: nothing kept.
    std::function<std::string()> readProcessedEndIds;
    std::function<void(const std::string& json)> writeProcessedEndIds;
  };
  // The clock of the den-service wait: a wait of the given time and the seconds now. Tests give a
  // fake one; none: the real clock, polled once per frame.
  struct Clock {
    std::function<platform::Task<void>(std::chrono::milliseconds)> wait;
    std::function<double()> nowSeconds;
  };

  static constexpr std::chrono::milliseconds kDenServiceWaitStep{1000};
  static constexpr double kDenServiceWaitLimitSeconds = 60.0;
  static constexpr const char* kProcessedEndIdsKey = "ashvale_den_chest_event_processed_end_notification_ids";

  using CompetitionUpdateDelegate = EventHandlerList<RpcResponseCode, const std::string&, const BoardPtr&, QVEventType>;
  using CompetitionEndDelegate = EventHandlerList<const Api::CompetitionEndNotificationMetadata&, QVEventType>;
  using CompetitionJoinDelegate = EventHandlerList<const std::string&>;
  using CompetitionUnlockRewardsDelegate = EventHandlerList<const std::string&>;
  // The listeners of the service in use.
  static CompetitionUpdateDelegate& Event_UpdatedCompetition() { return Current().m_updatedCompetition; }
  static CompetitionEndDelegate& Event_EndCompetition() { return Current().m_endCompetition; }
  static CompetitionJoinDelegate& Event_JoinCompetition() { return Current().m_joinCompetition; }
  static CompetitionUnlockRewardsDelegate& Event_UnlockRewards() { return Current().m_unlockRewards; }

  static void SetHooks(Hooks hooks);
  static const Hooks& GetHooks();
  static void SetClock(Clock clock);
  // The game-server session of the writes and registrations (the game's); none: the game's session.
  static void SetSession(std::shared_ptr<QVNakamaSessionApi> session);

  // The tournament id of a configuration (its own type, category Event); false with a logged reason.
  static bool TryGetTournamentId(const Api::CompetitionConfig& config, std::string& tournamentId);
  // The owner of a type's records: the player for the PvP types, else the player's den (none
  // outside a den).
  static std::optional<std::string> GetOwnerId(std::int32_t tournamentType);

  using Callback = std::function<void(const RpcResponseT<std::string>&)>;
  static platform::Task<RpcResponseT<std::string>> RegisterCompetitionAsync(CurrentEvent event, Callback callback = {});
  static platform::Task<RpcResponseCode> SubmitScoreAsync(std::int32_t score, std::int32_t subscore,
                                                          std::optional<Api::LeaderboardRecordMetadata> metadata,
                                                          std::function<void(RpcResponseCode)> callback = {});
  static platform::Task<RpcResponseT<BoardPtr>> FetchLeaderboardAsync(std::string tournamentId, QVEventType eventType);
  static bool TryGetCachedLeaderboard(const std::string& tournamentId, BoardPtr& board);
  static void UpdateCachedLeaderboard(const std::string& tournamentId, BoardPtr board, QVEventType eventType);
  static bool TryGetMyScore(const std::string& tournamentId, Record& record);
  static bool TryGetMyGroupScore(std::int64_t& groupScore);

  // The payload of a notice: a ScoreNotificationMetadata (1001, 1003, 1005), a
  // CompetitionEndNotificationMetadata (1002) or a DenChestEndNotificationMetadata (1004); none for
  // other codes and for content that gives no usable record (logged). Content that is no JSON at all
  // throws the reader's error.
  using Payload = std::variant<std::monostate, Api::ScoreNotificationMetadata, Api::CompetitionEndNotificationMetadata,
                               Api::DenChestEndNotificationMetadata>;
  static Payload GetNotificationPayloadFromContent(std::int32_t code, const std::string& content);
  // A current live event that is Live: the den chat passes on event notices only then.
  static bool IsLiveEventRunning();
  static void HandleScoreNotification(const Api::ScoreNotificationMetadata& notice);
  static void HandleDenChestScoreNotification(const Api::ScoreNotificationMetadata& notice);
  // A realtime notice of the den channel: only an ended den chest (1004) is acted on.
  static void OnReceivedNotification(const std::string& groupId, const platform::nakama::Notification& notification);

  static platform::Task<RpcResponseT<std::string>> RegisterDenChestEventAsync(DenChestConfig config,
                                                                              Callback callback = {});
  static platform::Task<RpcResponseCode> SubmitDenChestScoreAsync(std::int32_t score, std::int32_t subscore,
                                                                  std::function<void(RpcResponseCode)> callback = {});

 private:
  static std::shared_ptr<QVNakamaSessionApi> GameSession();
  static std::string MyUserId();
  static platform::Task<bool> WaitForDenService();
  static platform::Task<void> HandleDenChestEnd(Api::DenChestEndNotificationMetadata notice);
  static platform::Task<RpcResponseCode> SubmitScoreSteps(std::int32_t score, std::int32_t subscore,
                                                          std::optional<Api::LeaderboardRecordMetadata> metadata);

  CompetitionUpdateDelegate m_updatedCompetition;
  CompetitionEndDelegate m_endCompetition;
  CompetitionJoinDelegate m_joinCompetition;
  CompetitionUnlockRewardsDelegate m_unlockRewards;
  // What the service's source keeps per instance (its cache, hooks, clock and session).
  ContextLocals m_locals;

 public:
  ContextLocals& Locals() { return m_locals; }
};

}  // namespace ashvale
