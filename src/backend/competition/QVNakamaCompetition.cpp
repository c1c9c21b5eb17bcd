/*
 * Registers the player's den for event and den chest competitions, submits scores, caches the
 * fetched leaderboards and applies server notifications to them. Event data, the event save and
 * the den chest are reached through hooks kept in a shared State. Registration waits for the den
 * service, notes the den in the event save and then fetches the board; a later score submission is
 * refused unless that noted den is still the player's den. Changes of the cached boards are
 * announced through UpdateCachedLeaderboard, so listeners hear of them in one way.
 */
#include "backend/competition/QVNakamaCompetition.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <utility>

#include "app/QVServices.h"
#include "backend/competition/QVNakamaTournamentApi.h"
#include "backend/dens/QVNakamaGroupService.h"
#include "core/JsonInteger.h"
#include "core/QVTaskExtensions.h"
#include "platform/async/MainThread.h"
#include "platform/async/TaskCompletionSource.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/EngineTime.h"
#include "platform/engine/TextNesting.h"

namespace ashvale {
namespace {

using Api = QVNakamaCompetitionApi;
using BoardPtr = QVNakamaCompetition::BoardPtr;

// Reached through S(). Hooks and clock functions may be unset, so they are tested before a call.
struct State {
  // Keyed by tournament id. Null boards are not kept: UpdateCachedLeaderboard erases the entry
  // instead.
  std::map<std::string, BoardPtr> cachedLeaderboards;
  QVNakamaCompetition::Hooks hooks;
  QVNakamaCompetition::Clock clock;
  std::shared_ptr<QVNakamaSessionApi> session;
};

State& S() { return QVNakamaCompetition::Current().Locals().Get<State>(); }

// An unset hook reads the same as having no event, so callers need only one test.
std::optional<QVNakamaCompetition::CurrentEvent> LiveEvent() {
  return S().hooks.currentEvent ? S().hooks.currentEvent() : std::nullopt;
}

// A borrowed pointer, null when there is no save. The code below asks for it again after a
// co_await and does not carry it across.
SaveData_Event* CurrentSave() { return S().hooks.currentEventSave ? S().hooks.currentEventSave() : nullptr; }

void SavePlayerFile() {
  if (S().hooks.savePlayerFile) S().hooks.savePlayerFile();
}

std::int32_t HealedCells() { return S().hooks.healedCellCount ? S().hooks.healedCellCount() : 0; }

// Empty means no den; callers use that as their membership test.
std::string MyDenId() {
  const auto den = QVNakamaGroupService::MyGroup();
  return den ? den->Id : std::string();
}

bool IsDenCompetition(const std::optional<Api::CompetitionConfig>& config) {
  return config && config->PrimaryType == Api::CompetitionConfig::kDenCompetition;
}

// The tournament id of the current live event's competition.
bool CurrentTournamentId(const QVNakamaCompetition::CurrentEvent& event, std::string& id) {
  if (!event.competition) {
    id.clear();
    return false;
  }
  Api::CompetitionConfig config = *event.competition;
  // Works on a copy, so the event's own config stays as it is; a config without an event id takes
  // that of the event.
  if (!config.EventId || config.EventId->empty()) config.EventId = event.id;
  return QVNakamaCompetition::TryGetTournamentId(config, id);
}

}  // namespace

void QVNakamaCompetition::SetHooks(Hooks hooks) { S().hooks = std::move(hooks); }
const QVNakamaCompetition::Hooks& QVNakamaCompetition::GetHooks() { return S().hooks; }
void QVNakamaCompetition::SetClock(Clock clock) { S().clock = std::move(clock); }
void QVNakamaCompetition::SetSession(std::shared_ptr<QVNakamaSessionApi> session) { S().session = std::move(session); }

// A session given to SetSession wins over the one of the services.
std::shared_ptr<QVNakamaSessionApi> QVNakamaCompetition::GameSession() {
  return S().session ? S().session : QVServices::nakamaSession();
}

// Prefers the account's user id and falls back to the session's; empty when neither is there.
std::string QVNakamaCompetition::MyUserId() {
  const auto session = GameSession();
  if (!session) return {};
  if (session->account() && !session->account()->user.Id.empty()) return session->account()->user.Id;
  return session->session() ? session->session()->UserId : std::string();
}

bool QVNakamaCompetition::TryGetTournamentId(const Api::CompetitionConfig& config, std::string& tournamentId) {
  return Api::TryGetTournamentId(Api::TournamentConfig::ForEvent(config), tournamentId,
                                 QVNakamaGroupService::MyGroup() != nullptr);
}

// PvP boards are owned by players, the others by dens. For PvP the optional is set even when the
// user id in it is empty; for the rest, no den gives none.
std::optional<std::string> QVNakamaCompetition::GetOwnerId(std::int32_t tournamentType) {
  if (Api::IsPvP(tournamentType)) return MyUserId();
  const std::string den = MyDenId();
  return den.empty() ? std::nullopt : std::optional<std::string>(den);
}

platform::Task<bool> QVNakamaCompetition::WaitForDenService() {
  // Time and waiting can each be replaced through the clock; an unset one falls back to engine
  // real time.
  const auto now = [] { return S().clock.nowSeconds ? S().clock.nowSeconds() : platform::EngineRealtimeNow(); };
  const double start = now();
  while (!QVNakamaGroupService::IsInitialized()) {
    // Readiness is tested before the limit, so a service that comes up during the last wait still
    // counts. The limit is tested only between waits, so the total can pass it by about one step.
    if (now() - start > kDenServiceWaitLimitSeconds) {
      Api::LogError("RegisterCompetition error: Timed out while waiting for QVNakamaGroupService to initialize");
      co_return false;
    }
    if (S().clock.wait) {
      co_await S().clock.wait(kDenServiceWaitStep);
    } else {
      co_await platform::WaitEngineRealtime(kDenServiceWaitStep);
    }
  }
  co_return true;
}

// The callback gets the registration's outcome before the leaderboard is fetched, while the task
// itself ends only after that fetch. A failed fetch does not change the returned answer.
platform::Task<RpcResponseT<std::string>> QVNakamaCompetition::RegisterCompetitionAsync(CurrentEvent event,
                                                                                       Callback callback) {
  using Answer = RpcResponseT<std::string>;
  // Capturing the callback by reference holds across the awaits, because a coroutine's parameters
  // live in its frame.
  const auto answer = [&callback](Answer response) {
    if (callback) callback(response);
    return response;
  };
  // An event without a den competition has nothing to register and counts as success.
  if (!IsDenCompetition(event.competition)) co_return answer(Answer::EmptyResponse(RpcResponseCode::Success));
  // A copy, since the den, event id and type filled in below belong to this request and not to the
  // event's config.
  Api::CompetitionConfig request = *event.competition;
  if (event.type == QVEventType::WishingWell) {
    if (event.wishingWellInvalid) {
      Api::LogError("RegisterCompetition error: invalid WishingWell data");
      co_return answer(Answer::EmptyResponse(RpcResponseCode::InvalidParameter));
    }
    if (!event.wishingWellJson) {
      Api::LogError("RegisterCompetition error: missing WishingWell data");
      co_return answer(Answer::EmptyResponse(RpcResponseCode::MissingParameter));
    }
    request.EventJson = event.wishingWellJson;
  }
  // Waiting before the den is looked up keeps two cases apart: a service that did not come up
  // answers NotAuthenticated, a player without a den PermissionDenied.
  if (!co_await WaitForDenService()) co_return answer(Answer::EmptyResponse(RpcResponseCode::NotAuthenticated));
  const std::string den = MyDenId();
  if (den.empty()) {
    Api::LogError("RegisterCompetition error: you are not in a group.");
    co_return answer(Answer::EmptyResponse(RpcResponseCode::PermissionDenied));
  }
  // The event may bring its own save; otherwise the current event's save is used.
  const auto saveOf = [&event]() { return event.save ? event.save() : CurrentSave(); };
  if (SaveData_Event* record = saveOf()) {
    // A save without a noted den compares as empty. The den is not empty here, so that counts as
    // different.
    const bool differs = record->m_denEventGroupId.value_or(std::string()) != den;
    // Under the restricted rule the den is settled once the event starts: a different den is noted
    // during Pending or Countdown and refused in any other state.
    if (request.RestrictedJoinRule) {
      if (differs) {
        if (event.state == EventState::Pending || event.state == EventState::Countdown) {
          record->m_denEventGroupId = den;
          SavePlayerFile();
        } else {
          Api::LogError("RegisterCompetition error: the event already started. you cannot join or switch dens.");
          co_return answer(Answer::EmptyResponse(RpcResponseCode::PermissionDenied));
        }
      }
    } else if (record->m_eventProgress < request.UnlockRewardsThreshold && differs) {
      // Without that rule the den may change in any state until the reward threshold is reached.
      // With a threshold of 100, progress 99 moves the save to the new den; at 100 the old den
      // stays noted, and SubmitScoreSteps then answers PermissionDenied for the new one.
      record->m_denEventGroupId = den;
      SavePlayerFile();
    }
  }
  request.GroupId = den;
  request.EventId = event.id;
  request.EventType = static_cast<std::int32_t>(event.type);
  // The save already names the den at this point, also when the server goes on to refuse the
  // registration.
  const Answer registered = co_await Api::RegisterCompetitionAsync(GameSession(), request);
  if (callback) callback(registered);
  std::string tournamentId;
  if (registered.ResponseCode == RpcResponseCode::Success && TryGetTournamentId(request, tournamentId)) {
    const RpcResponseT<BoardPtr> fetched = co_await FetchLeaderboardAsync(tournamentId, event.type);
    Record mine;
    // A record of the player on the fetched board marks the event as joined, and its score
    // replaces the local progress, even a higher one.
    if (fetched.ResponseCode == RpcResponseCode::Success && fetched.Data && fetched.Data->TryGetRecord(MyUserId(), mine)) {
      if (SaveData_Event* record = saveOf()) {
        record->m_didJoinCompetition = true;
        record->m_eventProgress = static_cast<std::int32_t>(mine->Score);
        SavePlayerFile();
      }
    }
  }
  co_return registered;
}

platform::Task<RpcResponseCode> QVNakamaCompetition::SubmitScoreAsync(std::int32_t score, std::int32_t subscore,
                                                                      std::optional<Api::LeaderboardRecordMetadata> metadata,
                                                                      std::function<void(RpcResponseCode)> callback) {
  // The steps sit in their own coroutine so that each of their early returns comes back here and
  // the callback hears of it.
  const RpcResponseCode code = co_await SubmitScoreSteps(score, subscore, std::move(metadata));
  if (callback) callback(code);
  co_return code;
}

// Writes to the server first; the cache, the save and the events are touched only after a
// successful write.
platform::Task<RpcResponseCode> QVNakamaCompetition::SubmitScoreSteps(
    std::int32_t score, std::int32_t subscore, std::optional<Api::LeaderboardRecordMetadata> metadata) {
  const std::optional<CurrentEvent> event = LiveEvent();
  std::string tournamentId;
  if (!event || !CurrentTournamentId(*event, tournamentId)) co_return RpcResponseCode::TournamentNotFound;
  const std::string den = MyDenId();
  SaveData_Event* record = CurrentSave();
  // A score counts only for the den noted in the event save, so a player who changed dens without
  // a new registration noting it is refused.
  if (den.empty() || !record || record->m_denEventGroupId.value_or(std::string()) != den)
    co_return RpcResponseCode::PermissionDenied;
  const Api::CompetitionConfig& config = *event->competition;
  const std::string me = MyUserId();

  BoardPtr board;
  const bool cached = TryGetCachedLeaderboard(tournamentId, board);
  Record previous;
  // Metadata given by the caller skips the lookup, so previous then stays null even when the board
  // has a record of the player, and oldScore comes from the save.
  if (!metadata && cached && board->TryGetRecord(me, previous)) metadata = previous->GetEventScoreMetadata();
  const std::int64_t oldScore = previous ? previous->Score : record->m_eventProgress;
  std::int64_t toWrite = score;
  std::int32_t subscoreToWrite = subscore;
  // For a player with no record on the cached board, the write also carries the progress gathered
  // locally: with progress 40, a score of 5 is written as 45, and the saved subscore replaces the
  // one passed in. When metadata is at hand, both numbers are written as passed.
  if (!metadata) {
    Api::LeaderboardRecordMetadata made;
    // The save's general custom fields hold the wishing well values; TryGetMyScore maps them in
    // the same way.
    made.WishingWellGoalId = record->m_denEventCustomString;
    made.WishingWellGoalEndTimestamp = record->m_denEventCustomLong;
    made.WishingWellItemsPaid = record->m_denEventCustomInt;
    metadata = std::move(made);
    toWrite = static_cast<std::int64_t>(score) + oldScore;
    subscoreToWrite = record->m_denEventSubscore;
  }
  // Refreshed on each submit, also in metadata that was passed in or reused. TryGetMyGroupScore
  // counts a record only by this group id.
  metadata->GroupId = record->m_denEventGroupId;
  metadata->HealedLandCount = HealedCells();
  std::string metadataJson;
  try {
    OrderedJson json = *metadata;
    metadataJson = json.dump();
  } catch (const std::exception& error) {
    Api::LogError(std::string("Failed to serialize metadata: ") + error.what());
    co_return RpcResponseCode::InvalidPayload;
  }
  const std::int32_t written32 = static_cast<std::int32_t>(toWrite);
  const auto written = co_await QVNakamaTournamentApi::WriteTournamentRecordAsync(GameSession(), tournamentId, written32,
                                                                                  subscoreToWrite, metadataJson);
  if (written.ResponseCode != RpcResponseCode::Success) co_return written.ResponseCode;

  // Looked up again because the cached board may have been replaced or removed during the await;
  // the record must go into the current one.
  if (TryGetCachedLeaderboard(tournamentId, board)) {
    // A successful answer may carry no record; the cache and the events are then left alone.
    Record stored = written.Data ? LeaderboardRecord::FromNakama(*written.Data) : nullptr;
    if (stored) {
      board->UpdateRecord(stored);
      // The board is already the cached one; this call is for the update event it raises.
      UpdateCachedLeaderboard(tournamentId, board, event->type);
      const std::int64_t newScore = stored->Score;
      // Joining is announced once: no earlier record was found, the new score reaches the
      // leaderboard threshold, and the save does not have the mark yet.
      if (!previous && newScore >= config.UnlockLeaderboardsThreshold) {
        if (SaveData_Event* save = CurrentSave(); save && !save->m_didJoinCompetition) {
          save->m_didJoinCompetition = true;
          save->m_eventProgress = static_cast<std::int32_t>(newScore);
          // Saved before the event is raised, so listeners find the joined mark and the progress
          // already in place.
          SavePlayerFile();
          Event_JoinCompetition().Invoke(me);
          if (S().hooks.sendEventLeaderboard)
            S().hooks.sendEventLeaderboard(event->id, "join", stored->Rank, static_cast<std::int32_t>(board->Count()));
        }
      }
      // Comparing the old and the new score fires this only on the submit that crosses the
      // threshold: with 100, going from 90 to 110 fires, from 110 to 130 does not.
      if (oldScore < config.UnlockRewardsThreshold && newScore >= config.UnlockRewardsThreshold)
        Event_UnlockRewards().Invoke(me);
    }
  } else {
    // Nothing is cached to update, so the board is fetched in the background and the answer does
    // not wait for it.
    QVTaskExtensions::DoNotAwait(FetchLeaderboardAsync(tournamentId, event->type));
  }
  co_return RpcResponseCode::Success;
}

// Success replaces the whole cached board. A failure leaves the cached one in place and raises the
// update event with the error code and a null board.
platform::Task<RpcResponseT<BoardPtr>> QVNakamaCompetition::FetchLeaderboardAsync(std::string tournamentId,
                                                                                QVEventType eventType) {
  using Answer = RpcResponseT<BoardPtr>;
  // The den service's session is preferred; the game session serves when there is none.
  const auto session = QVNakamaGroupService::GetSession() ? QVNakamaGroupService::GetSession() : GameSession();
  const auto listed = co_await Api::ListCompetitionRecordsAsync(session, tournamentId);
  RpcResponseCode code = listed.ResponseCode;
  if (code == RpcResponseCode::LeaderboardNotFound) {
    Api::LogError("FetchLeaderboardAsync error: Tournament not found: " + tournamentId);
  } else if (code != RpcResponseCode::Success) {
    Api::LogError("FetchLeaderboardAsync error: Failed to fetch tournament: " + tournamentId);
  } else if (!listed.Data) {
    Api::LogError("FetchLeaderboardAsync error: FetchLeaderboardAsync returned success with null data");
    // Success without data is turned into an error, so it takes the failure path below and
    // listed.Data can be read after it.
    code = RpcResponseCode::UnknownError;
  }
  if (code != RpcResponseCode::Success) {
    Event_UpdatedCompetition().Invoke(code, tournamentId, BoardPtr(), eventType);
    co_return Answer::EmptyResponse(code);
  }
  // An answer without a record list still gives a board, an empty one, and not an error.
  const std::optional<Api::ApiTournamentRecordList> records = listed.Data->Records();
  auto board = records ? std::make_shared<Board>(tournamentId, records->Records(), Api::LeaderboardType::Desc_Incr)
                       : std::make_shared<Board>(tournamentId);
  UpdateCachedLeaderboard(tournamentId, board, eventType);
  co_return Answer::Create(RpcResponseCode::Success, board);
}

bool QVNakamaCompetition::TryGetCachedLeaderboard(const std::string& tournamentId, BoardPtr& board) {
  const auto it = S().cachedLeaderboards.find(tournamentId);
  // Overwritten on a miss too, so the caller's earlier board does not linger in the variable.
  board = it == S().cachedLeaderboards.end() ? nullptr : it->second;
  return board != nullptr;
}

// The one place that changes the cache. A null board removes the entry, and the event is raised
// with Success in that case as well.
void QVNakamaCompetition::UpdateCachedLeaderboard(const std::string& tournamentId, BoardPtr board,
                                                  QVEventType eventType) {
  if (board) {
    S().cachedLeaderboards[tournamentId] = board;
  } else {
    S().cachedLeaderboards.erase(tournamentId);
  }
  Event_UpdatedCompetition().Invoke(RpcResponseCode::Success, tournamentId, board, eventType);
}

bool QVNakamaCompetition::TryGetMyScore(const std::string& tournamentId, Record& record) {
  record = nullptr;
  const auto session = GameSession();
  if (!session || !session->isAuthenticated()) return false;
  const std::optional<CurrentEvent> event = LiveEvent();
  SaveData_Event* save = CurrentSave();
  const std::int64_t progress = save ? save->m_eventProgress : 0;
  const std::int64_t threshold = event && event->competition ? event->competition->UnlockLeaderboardsThreshold : 0;
  // Below the leaderboard threshold the score is made from the local save, and the board is not
  // consulted. With a threshold of 50, progress 30 gives a local record, whose rank stays 0 for
  // unknown, while progress 50 reads the cached board. Without an event the threshold is 0, so
  // progress from 0 up goes to the board.
  if (progress < threshold) {
    if (!save) return false;
    // A new object that is on no board, so changing it does not touch the cache.
    record = std::make_shared<LeaderboardRecord>();
    record->OwnerId = MyUserId();
    record->Score = save->m_eventProgress;
    record->Subscore = save->m_denEventSubscore;
    Api::LeaderboardRecordMetadata metadata;
    metadata.GroupId = save->m_denEventGroupId;
    metadata.HealedLandCount = HealedCells();
    metadata.WishingWellGoalId = save->m_denEventCustomString;
    metadata.WishingWellItemsPaid = save->m_denEventCustomInt;
    metadata.WishingWellGoalEndTimestamp = save->m_denEventCustomLong;
    record->SetEventScoreMetadata(metadata);
    return true;
  }
  BoardPtr board;
  if (!TryGetCachedLeaderboard(tournamentId, board)) return false;
  return board->TryGetRecord(MyUserId(), record);
}

// False means that the sum cannot be told: no den competition, no tournament id or no cached
// board. A cached board without matching records gives true and 0.
bool QVNakamaCompetition::TryGetMyGroupScore(std::int64_t& groupScore) {
  groupScore = 0;
  const std::optional<CurrentEvent> event = LiveEvent();
  std::string tournamentId;
  if (!event || !IsDenCompetition(event->competition) || !CurrentTournamentId(*event, tournamentId)) return false;
  BoardPtr board;
  if (!TryGetCachedLeaderboard(tournamentId, board)) return false;
  // Only the den's own records count: a list that carried another den's records must not add them.
  const std::string den = MyDenId();
  for (const auto& [owner, record] : board->GetAllRecords()) {
    std::optional<Api::LeaderboardRecordMetadata> metadata;
    // TryGetMetadata also returns true for a record whose metadata is empty or unreadable, hence
    // the second test.
    if (board->TryGetMetadata(owner, metadata) && metadata && metadata->GroupId && *metadata->GroupId == den)
      groupScore = SaturatingAdd(groupScore, record->Score);  // never wraps past the largest score
  }
  return true;
}

QVNakamaCompetition::Payload QVNakamaCompetition::GetNotificationPayloadFromContent(std::int32_t code,
                                                                                    const std::string& content) {
  using Code = Api::NotificationCode;
  // Other codes are no concern of this parser and give an empty payload without an error line.
  if (code < Code::CompetitionScore || code > Code::CompetitionScore_DenChest) return {};
  // Outside the try below, so an exception from this parse goes to the caller;
  // OnReceivedNotification catches it.
  const nlohmann::json parsed = platform::ParseJson<nlohmann::json>(content);
  const auto invalid = [&content]() -> Payload {
    Api::LogError("invalid notification: '" + content + "'");
    return {};
  };
  try {
    if (parsed.is_null()) return invalid();
    // The two end codes have types of their own; the remaining codes of the range are read as
    // score notices.
    if (code == Code::CompetitionEnd) return parsed.get<Api::CompetitionEndNotificationMetadata>();
    if (code == Code::CompetitionEnd_DenChest) return parsed.get<Api::DenChestEndNotificationMetadata>();
    auto notice = parsed.get<Api::ScoreNotificationMetadata>();
    // The owner is the key by which a score finds its record, so a notice without one is unusable.
    if (!notice.OwnerId || notice.OwnerId->empty()) return invalid();
    return notice;
  } catch (const std::exception&) {
    return invalid();
  }
}

bool QVNakamaCompetition::IsLiveEventRunning() {
  const std::optional<CurrentEvent> event = LiveEvent();
  // Having an event is not enough, as it may still be in Pending or Countdown.
  return event && event->state == EventState::Live;
}

// Updates only what is cached: a notice for an owner who is not on the board is dropped, and no
// record is created.
void QVNakamaCompetition::HandleScoreNotification(const Api::ScoreNotificationMetadata& notice) {
  const std::optional<CurrentEvent> event = LiveEvent();
  std::string tournamentId;
  if (!event || !IsDenCompetition(event->competition) || !CurrentTournamentId(*event, tournamentId)) return;
  BoardPtr board;
  if (!TryGetCachedLeaderboard(tournamentId, board)) return;
  Record record;
  if (!notice.OwnerId || !board->TryGetRecord(*notice.OwnerId, record)) return;
  // Total replaces the score and is not added to it. The record object is shared, so lists that
  // hold it show the change at once.
  record->Score = notice.Total;
  std::int32_t rank = 1;
  // Ranks are numbered anew from the changed scores: 50, 30, 30 get ranks 1, 2, 3, so equal scores
  // still get different ranks.
  for (const Record& sorted : board->GetSortedRecords()) sorted->Rank = rank++;
  UpdateCachedLeaderboard(tournamentId, board, event->type);
}

// Goes to the den chest's hook and leaves the cached leaderboards alone. A missing owner is passed
// on as an empty id.
void QVNakamaCompetition::HandleDenChestScoreNotification(const Api::ScoreNotificationMetadata& notice) {
  const std::string owner = notice.OwnerId.value_or(std::string());
  platform::EngineLog::Log("[DEN CHEST] Score by user: " + owner + " - " + std::to_string(notice.Score) + ", " +
                           std::to_string(notice.Total));
  if (S().hooks.updateDenChestMemberScore)
    // A member's chest points are 32-bit: a larger total is held at the edge rather than wrapped.
    S().hooks.updateDenChestMemberScore(
        owner, static_cast<std::int32_t>(std::clamp<std::int64_t>(
                   notice.Total, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max())));
}

void QVNakamaCompetition::OnReceivedNotification(const std::string& /*groupId*/,
                                                 const platform::nakama::Notification& notification) {
  // Only the end of a den chest is handled here; other codes leave before their content is parsed.
  if (notification.Code != Api::NotificationCode::CompetitionEnd_DenChest) return;
  Payload payload;
  try {
    payload = GetNotificationPayloadFromContent(notification.Code, notification.Content);
  } catch (const std::exception& error) {
    Api::LogError(std::string("invalid notification: ") + error.what());
    return;
  }
  // Unusable content came back as another payload kind and was reported there, so nothing more is
  // said here.
  if (auto* notice = std::get_if<Api::DenChestEndNotificationMetadata>(&payload)) {
    // The notice's first result names the ended chest; one without results is consumed here.
    if (notice->Results.empty()) {
      Api::LogError("invalid notification: a den chest end without results for den '" + notice->DenID + "'");
      return;
    }
    // The notice is moved into the coroutine's own parameter, so it outlives this call while the
    // task runs on unawaited.
    QVTaskExtensions::DoNotAwait(HandleDenChestEnd(std::move(*notice)));
  }
}

platform::Task<void> QVNakamaCompetition::HandleDenChestEnd(Api::DenChestEndNotificationMetadata notice) {
  const Hooks& hooks = S().hooks;
  if (hooks.sendDenChestEndReceived) hooks.sendDenChestEndReceived("socket");
  // The end of a den that is not the player's is not processed; only the leave state is reset.
  if (!QVNakamaGroupService::IsMyGroup(notice.DenID)) {
    if (hooks.resetDenLeaveState) hooks.resetDenLeaveState();
    co_return;
  }
  // The processed ids are stored as a JSON array text. A missing text, or one that is no array,
  // starts a new list.
  nlohmann::json ids = nlohmann::json::array();
  if (hooks.readProcessedEndIds) {
    const std::string stored = hooks.readProcessedEndIds();
    const nlohmann::json parsed = platform::ParseJson<nlohmann::json>(stored, /*allowExceptions=*/false);
    if (parsed.is_array()) ids = parsed;
  }
  ids.push_back(notice.Results.front().LeaderboardId);
  const bool claimable = hooks.calculateClaimableChest ? co_await hooks.calculateClaimableChest(notice.Results) : false;
  // The list with the new id is stored only for a claimable chest; otherwise the stored ids stay
  // as they were.
  if (claimable && S().hooks.writeProcessedEndIds) S().hooks.writeProcessedEndIds(ids.dump());
  if (S().hooks.resetDenLeaveState) S().hooks.resetDenLeaveState();
}

// Follows RegisterCompetitionAsync, but reads and writes no event save: the den goes straight into
// the request, and the fetched board is handed to a hook.
platform::Task<RpcResponseT<std::string>> QVNakamaCompetition::RegisterDenChestEventAsync(DenChestConfig config,
                                                                                         Callback callback) {
  using Answer = RpcResponseT<std::string>;
  const auto answer = [&callback](Answer response) {
    if (callback) callback(response);
    return response;
  };
  if (!IsDenCompetition(config.competition)) co_return answer(Answer::EmptyResponse(RpcResponseCode::Success));
  if (!co_await WaitForDenService()) co_return answer(Answer::EmptyResponse(RpcResponseCode::NotAuthenticated));
  const std::string den = MyDenId();
  if (den.empty()) {
    // Most players are in no den: the den chest's registration answers so at every start, which is
    // no fault.
    Api::LogAdhoc("RegisterCompetition error: you are not in a group.");
    co_return answer(Answer::EmptyResponse(RpcResponseCode::PermissionDenied));
  }
  Api::CompetitionConfig request = *config.competition;
  request.GroupId = den;
  request.EventId = config.denChestEventId;
  request.EventType = static_cast<std::int32_t>(QVEventType::DenChest);
  // Asked after the wait for the den service, so the answer is current when the request is about
  // to leave.
  if (S().hooks.isPlayerInLeaveBlockerState && S().hooks.isPlayerInLeaveBlockerState())
    co_return answer(Answer::EmptyResponse(RpcResponseCode::RegistrationNotAllowed));
  const Answer registered = co_await Api::RegisterDenChestEventAsync(GameSession(), request);
  if (callback) callback(registered);
  std::string tournamentId;
  if (registered.ResponseCode == RpcResponseCode::Success && TryGetTournamentId(request, tournamentId)) {
    const RpcResponseT<BoardPtr> fetched = co_await FetchLeaderboardAsync(tournamentId, QVEventType::DenChest);
    // Called for a failed fetch too, so the receiver has to look at the response code.
    if (S().hooks.raiseDenChestLeaderboardListed) S().hooks.raiseDenChestLeaderboardListed(fetched);
  }
  co_return registered;
}

platform::Task<RpcResponseCode> QVNakamaCompetition::SubmitDenChestScoreAsync(std::int32_t score, std::int32_t subscore,
                                                                              std::function<void(RpcResponseCode)> callback) {
  const std::optional<DenChestConfig> config = S().hooks.denChestConfig ? S().hooks.denChestConfig() : std::nullopt;
  std::string tournamentId;
  if (!config || !config->competition) co_return RpcResponseCode::TournamentNotFound;
  Api::CompetitionConfig competition = *config->competition;
  // The event id comes from the den chest's own config, as in its registration, and not from the
  // live event.
  competition.EventId = config->denChestEventId;
  if (!TryGetTournamentId(competition, tournamentId)) co_return RpcResponseCode::TournamentNotFound;
  const std::string den = MyDenId();
  if (den.empty()) co_return RpcResponseCode::PermissionDenied;
  Api::LeaderboardRecordMetadata metadata;
  // Made anew for each submit; neither the cached board nor the event save plays a part here.
  metadata.GroupId = den;
  metadata.WishingWellGoalId = "0";
  std::string metadataJson;
  try {
    OrderedJson json = metadata;
    metadataJson = json.dump();
  } catch (const std::exception& error) {
    Api::LogError(std::string("Failed to serialize metadata: ") + error.what());
    co_return RpcResponseCode::InvalidPayload;
  }
  const auto written =
      co_await QVNakamaTournamentApi::WriteTournamentRecordAsync(GameSession(), tournamentId, score, subscore, metadataJson);
  if (callback) callback(written.ResponseCode);
  co_return RpcResponseCode::Success;
}

}  // namespace ashvale
