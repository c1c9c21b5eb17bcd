// The event manager's points: what a game action scores in the current event (with the wishing
// well's goal), the event currency received from the client and the server with its effects, and
// the tier rewards it unlocks.
#include "features/liveevents/QVEventManager.h"

#include <exception>
#include <stdexcept>
#include <utility>

#include "assets/audio/NamedSound.h"
#include "board/DrawnObject.h"
#include "board/data/MatchObjectDefinition.h"
#include "core/ErrorReporting.h"
#include "core/SceneAttachment.h"
#include "core/TestKillPoint.h"
#include "economy/Currencies.h"
#include "game/GameActionHandler.h"
#include "features/liveevents/QVEventArcadiaRewards.h"
#include "game/GameBoardAnalytics.h"
#include "features/liveevents/QVEventBeaconRewards.h"
#include "net/Logger.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/Transform.h"
#include "services/QVAnalyticsHelper.h"

namespace ashvale {

namespace {

using Request = QVEventManager::EventCurrencyRequest;

// The switch has no default, so a value outside the enumeration reaches the return below it and is
// logged as Undefined.
const char* ResponseName(Request::Response response) {
  switch (response) {
    case Request::Response::Undefined: return "Undefined";
    case Request::Response::Success: return "Success";
    case Request::Response::Error: return "Error";
  }
  return "Undefined";
}

// Used for the exception text when Execute is called in the wrong state. A value outside the
// enumeration reads as Pending.
const char* RequestStatusName(Request::Status status) {
  switch (status) {
    case Request::Status::Pending: return "Pending";
    case Request::Status::Executing: return "Executing";
    case Request::Status::Done: return "Done";
  }
  return "Pending";
}

// Lets the scoring code query a well without a null test: while m_wishingWell is not set, the base
// class's own answers apply. The one const instance is shared by all calls.
const IQVEventWishingWell& EmptyWishingWell() {
  static const IQVEventWishingWell well;
  return well;
}

// A line of the points log, readable in a played game.
void PointsLog(const std::string& text) { platform::EngineLog::Log("[EventManager] " + text); }

// The filter of wishing-well coins: the category alone.
const QVGameActionParams& WishingWellCoinFilter() {
  // Built on the first call and kept, so testing an action for coins does not build the parameters
  // again.
  static const QVGameActionParams filter = [] {
    QVGameActionParams params;
    params.Category = CategoryID::WishingCoins;
    return params;
  }();
  return filter;
}

// Also false when no event is loaded. OnGameAction uses it as a gate for scoring, and the request
// queue uses it to choose between retrying a failed request and dropping it.
bool IsCurrentEventLive() {
  const auto& event = QVEventManager::GetCurrentEvent();
  return event && event->GetEventState() == QVEventDefinition::EventState::Live;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Scoring rules

bool QVEventManager::HasActionParams(const QVGameActionParams& params) {
  // One set condition is enough. Level 0 and an empty chain count as not set. The wishing well
  // relies on this to keep a goal with no condition at all from paying the goal columns.
  return params.Category != CategoryID::NONE || (params.Chain && !params.Chain->empty()) || params.Level != 0;
}

// The choice follows the event type alone. Whether the definition really has a well is checked
// later, in GetWishingWellRewardValue.
EventScoreResult QVEventManager::GetActionRewardValue(GameActionTypeID actionId, const MatchObjectDefinition* target,
                                                      std::int32_t actionCount) {
  if (Current().m_eventDefinition && Current().m_eventDefinition->GetEventType() == QVEventType::WishingWell) {
    return GetWishingWellRewardValue(actionId, target, actionCount);
  }
  return GetDefaultActionRewardValue(actionId, target, actionCount);
}

// The first reward entry with this action decides, and later entries for the same action are not
// read. The multipliers that accept the target are multiplied together, then by the action count.
// With matching multipliers 2 and 3 and a count of 4, the points go 2, 6, 24; for MatchCombo they
// stay at 6.
EventScoreResult QVEventManager::GetDefaultActionRewardValue(GameActionTypeID actionId,
                                                             const MatchObjectDefinition* target,
                                                             std::int32_t actionCount) {
  EventScoreResult result;
  // With no definition, no reward list or no entry for the action, the untouched default result is
  // returned.
  if (!Current().m_eventDefinition) return result;
  const auto& rewards = Current().m_eventDefinition->GetActionRewards();
  if (!rewards) return result;
  const QVEventActionReward* entry = nullptr;
  for (const auto& reward : *rewards) {
    if (reward.Action == actionId) {
      entry = &reward;
      break;
    }
  }
  if (entry == nullptr) return result;
  std::int32_t points = 0;
  if (entry->Multipliers) {
    for (const auto& multiplier : *entry->Multipliers) {
      if (QVGameActionParams::ApplyFilter(multiplier, target, actionCount, true)) {
        // Zero points means nothing has matched yet, so the first match starts from 1 instead of
        // multiplying by zero. If no multiplier matches, the points stay 0 and OnGameAction drops
        // the action.
        points = multiplier.CurrencyMultiplier * (points != 0 ? points : 1);
      }
    }
  }
  // These two actions pay a flat amount. The count still takes part in the filter above but does
  // not scale the score, and the reported multiplier is 1 to agree with that.
  if (actionId == GameActionTypeID::MatchCombo || actionId == GameActionTypeID::HaveHealedLand) {
    result.multiplier = 1;
  } else {
    points *= actionCount;
    result.multiplier = actionCount;
  }
  result.scoreType = EventScoreType::None;
  result.score = points;
  result.itemLevel = target != nullptr ? target->ItemLevel : 0;
  return result;
}

// Scores merges from the well's points table by item level. The action count is ignored, so the
// multiplier is 1 even for a larger action.
EventScoreResult QVEventManager::GetWishingWellRewardValue(GameActionTypeID actionId,
                                                           const MatchObjectDefinition* target,
                                                           std::int32_t /*actionCount*/) {
  EventScoreResult result;
  result.multiplier = 1;
  result.itemLevel = target != nullptr ? target->ItemLevel : 0;
  const bool five = actionId == GameActionTypeID::Match5Plus;
  // Actions other than the two merges leave with the default score and score type; the multiplier
  // and item level are already filled in.
  if (!five && actionId != GameActionTypeID::Match3) return result;
  if (!Current().m_eventDefinition || !Current().m_eventDefinition->HasWishingWell() || target == nullptr) return result;
  const IQVEventWishingWell& well = Current().m_wishingWell ? *Current().m_wishingWell : EmptyWishingWell();
  using Column = IQVEventWishingWell::Column;
  result.scoreType = five ? EventScoreType::Merge5Base : EventScoreType::Merge3Base;
  // The base points are looked up first and stand unless an active goal accepts the target below.
  result.score = well.TryGetPoints(target->ItemLevel, five ? Column::Merge5Base : Column::Merge3Base);
  const auto goal = well.TryGetActiveGoalConfig();
  // A goal replaces the base score, it does not add to it: with 4 base points and 10 goal points
  // the result is 10. An expired goal, one with no condition set, or one whose filter refuses the
  // target leaves the base score and type as they are.
  if (goal && !goal->expired && HasActionParams(goal->ActionParams) &&
      QVGameActionParams::ApplyFilter(goal->ActionParams, target, 1, false)) {
    result.scoreType = five ? EventScoreType::Merge5Goal : EventScoreType::Merge3Goal;
    result.score = well.TryGetPoints(target->ItemLevel, five ? Column::Merge5Goal : Column::Merge3Goal);
  }
  return result;
}

// The sound depends on the score bands. In a live CampAndChill event any action has a sound: up to
// 5 is short, 6 to 10 medium, 11 and more long. Otherwise only Match5Groups has one, with tighter
// bands: up to 6 short, 7 and 8 medium, 9 and more long.
std::optional<std::string> QVEventManager::PointsSoundFor(GameActionTypeID actionId, const EventScoreResult& result) {
  if (!Current().m_eventDefinition) return std::nullopt;
  if (Current().m_eventDefinition->GetEventType() == QVEventType::CampAndChill && IsCurrentEventLive()) {
    if (result.score >= 11) return "SFX_PointsEarned_Long_2";
    if (result.score >= 6) return "SFX_PointsEarned_Medium";
    return "SFX_PointsEarned_Short_2";
  }
  if (actionId != GameActionTypeID::Match5Groups) return std::nullopt;
  if (result.score <= 6) return "SFX_PointsEarned_Short_2";
  if (result.score <= 8) return "SFX_PointsEarned_Medium";
  return "SFX_PointsEarned_Long_2";
}

// Returns 0 without an event or save record, so a caller cannot tell that case from an event with
// no progress yet.
std::int32_t QVEventManager::GetCurrentEventCurrency() {
  const SaveData_Event* record = Current().m_eventDefinition ? GetEventSaveDataForCurrentEvent() : nullptr;
  return record != nullptr ? record->m_eventProgress : 0;
}

std::int32_t QVEventManager::GetCurrentEventCurrencySinceLastChecked() {
  const SaveData_Event* record = Current().m_eventDefinition ? GetEventSaveDataForCurrentEvent() : nullptr;
  return record != nullptr ? record->m_eventProgressSinceLastChecked : 0;
}

std::int32_t QVEventManager::GetCurrentDenEventSubscore() {
  const SaveData_Event* record = Current().m_eventDefinition ? GetEventSaveDataForCurrentEvent() : nullptr;
  return record != nullptr ? record->m_denEventSubscore : 0;
}

// Scores a board action in steps: gates, coin analytics, score, request for the points, then the
// visual effect. In an event without a competition the points are credited before this returns;
// with one they go through the request queue, and the effect must wait for the answer.
void QVEventManager::OnGameAction(GameActionTypeID actionId, DrawnObject* target, std::int32_t actionCount) {
  // Checked first and without allocating: every board action passes here.
  if (!Current().m_eventDefinition || !IsEventLoaded() || !IsCurrentEventLive()) return;
  // These checks come after the cheaper ones above. The save record must exist here because the
  // points are stored on it.
  if (!IsPlayerInEventLevelAndEventIsPlayable() || !HasPermission() || GetEventSaveDataForCurrentEvent() == nullptr) {
    return;
  }
  const MatchObjectDefinition* definition = target != nullptr ? target->Definition() : nullptr;
  // Coins are reported before the score is worked out, so creating a coin is sent to analytics
  // even when the action earns no points.
  if (definition != nullptr && Current().m_eventDefinition->HasWishingWell() &&
      (actionId == GameActionTypeID::Create || actionId == GameActionTypeID::Match5Plus ||
       actionId == GameActionTypeID::Match3) &&
      QVGameActionParams::ApplyFilter(WishingWellCoinFilter(), definition, actionCount, false)) {
    const AnalyticsItemDefinition item = GameBoardAnalytics::ItemOf(*definition);
    QVAnalyticsHelper::SendEventWishingWellCoin(GetCurrentEventName(), &item, ToString(actionId));
  }
  const EventScoreResult result = GetActionRewardValue(actionId, definition, actionCount);
  // From here on the action has at least 1 point; the sound, the request and the effect are all
  // skipped for less.
  if (result.score < 1) return;
  if (Current().m_services.raisePointsScored) Current().m_services.raisePointsScored(result);
  if (const auto sound = PointsSoundFor(actionId, result)) NamedSound::Play(*sound);

  EventCurrencyPayload payload;
  // This is the total before the new points. TryReceiveEventCurrency adds scoreValue to it when it
  // compares with the leaderboard threshold, so it must not include them already.
  payload.scoreTotal = GetCurrentEventCurrency();
  payload.scoreValue = result.score;
  payload.scoreMulti = result.multiplier;
  if (target != nullptr) {
    const platform::Vector3 at = target->Root().transform().position();
    // The depth is flattened to 0; only the object's x and y place the effect.
    payload.pos = platform::Vector3(at.x, at.y, 0.0f);
  } else if (Current().m_services.screenCentre) {
    payload.pos = Current().m_services.screenCentre();
  }
  payload.actionId = actionId;
  payload.target = definition;
  payload.enableSynchronizedFx = Current().m_eventDefinition->HasCompetition();
  payload.healedLandCount = Current().m_services.healedCellCount ? Current().m_services.healedCellCount() : 0;
  // The entry has to exist before the request is made, since the answer looks it up by uid and may
  // arrive while the request is being queued. Uids are incremented before use because 0 is read as
  // no synchronized effect.
  if (payload.enableSynchronizedFx) {
    payload.syncUid = ++Current().m_syncUid;
    Current().m_syncPointsFx[payload.syncUid] = SynchronizedPointsFx{};
  }
  TryReceiveEventCurrency(payload, &OnReceivedServerFxSync);

  std::optional<PointsFx> fx;
  if (Current().m_services.createPointsFx) fx = Current().m_services.createPointsFx(payload.pos, result);
  if (!payload.enableSynchronizedFx) {
    if (fx && fx->whenFinished) {
      // The callback holds its own copy of expire, because fx is a local that is gone by the time
      // the effect finishes.
      auto expire = fx->expire;
      fx->whenFinished([expire] {
        if (expire) expire();
      });
    }
    return;
  }
  const std::uint64_t uid = payload.syncUid;
  // Looked up again instead of keeping a reference from before the request, because the queue may
  // have erased the entry in the meantime.
  auto it = Current().m_syncPointsFx.find(uid);
  if (it == Current().m_syncPointsFx.end()) {
    // The request was already answered and dropped: the effect ends with it.
    if (fx && fx->expire) fx->expire();
    return;
  }
  // Stored before the finish callback is registered, so that whichever side finishes last finds
  // the effect to expire, even if the callback runs at once.
  it->second.fx = fx;
  if (fx && fx->whenFinished) {
    fx->whenFinished([uid] { OnReceivedClientFxSync(uid); });
  } else {
    // With no effect to wait for, the client side counts as finished now. Otherwise the entry
    // would stay in the map and the event bar would not be animated after the server's answer.
    OnReceivedClientFxSync(uid);
  }
}

// ---------------------------------------------------------------------------------------------
// Requests and their queue

void QVEventManager::EventCurrencyRequest::Execute() {
  if (!customHandler) throw std::logic_error("Tried to execute EventCurrencyRequest with null customHandler");
  // A request runs once per Pending state. Running it again needs Retry first, which puts the
  // status back.
  if (status != Status::Pending) {
    throw std::logic_error(std::string("Tried to execute EventCurrencyRequest with status=") + RequestStatusName(status));
  }
  status = Status::Executing;
  // The requested value and the handlers are copied because the answer may come after this object
  // is gone. The handler receives its own copy of the request too, so the status and response it
  // sets are on the answer, not on this object.
  const std::int32_t requested = scoreValue;
  auto handlers = responseHandlers;
  customHandler(*this, [requested, handlers](EventCurrencyRequest answer) {
    // An answer left Undefined counts as a failure, so handlers see either Success or Error.
    if (answer.response == Response::Undefined) answer.response = Response::Error;
    // A success with a different score is logged as well; the handlers then work with the answered
    // value, not the requested one.
    if (answer.response != Response::Success || answer.scoreValue != requested) {
      LogError("The client requested points=" + std::to_string(requested) +
               ", but the server responded with error=" + ResponseName(answer.response));
    }
    answer.status = Status::Done;
    // Handlers run in the order they were added and on every attempt, so a request that fails
    // twice and then succeeds calls them three times. They must check the response before doing
    // anything that may happen only once.
    for (const auto& handler : handlers) {
      if (handler) handler(answer);
    }
  });
}

// The response is cleared along with the status so the last failure is not mistaken for the next
// answer. The count survives because the queue uses it for the length of its wait.
void QVEventManager::EventCurrencyRequest::Retry() {
  ++retryCount;
  status = Status::Pending;
  response = Response::Undefined;
}

// Without a competition the points are received at once. With one, the request gets a server or
// client route and joins the queue, which keeps both kinds in the order they were made.
void QVEventManager::TryReceiveEventCurrency(const EventCurrencyPayload& payload,
                                             const EventCurrencyRequest::ResponseDelegate& handler) {
  EventCurrencyRequest request;
  static_cast<EventCurrencyPayload&>(request) = payload;
  // The event id is noted now, because the request may still be queued later and
  // QueuedClientGrants picks requests by it.
  if (Current().m_eventDefinition) request.eventId = GetEventID(Current().m_eventDefinition.get());
  if (!Current().m_eventDefinition) {
    LogError("Tried to receive event currency without an event definition!");
    request.response = EventCurrencyRequest::Response::Error;
    if (handler) handler(request);
    return;
  }
  if (Current().m_eventDefinition->HasCompetition()) {
    const std::int64_t threshold = Current().m_eventDefinition->GetCompetitionConfig()->UnlockLeaderboardsThreshold;
    const std::int64_t total = request.scoreTotal;
    // The server takes over as soon as the new points would reach the threshold. With a threshold
    // of 100 and a total of 90, 10 points go to the server and 5 are granted on the client. The
    // route is chosen once here and stays the same on retries.
    if (total >= threshold || total + request.scoreValue >= threshold) {
      TryReceiveEventCurrencyFromServer(request, handler);
    } else {
      TryReceiveEventCurrencyFromClient(request, handler);
    }
    // The route functions must have filled in the handlers before this, as the request is moved
    // into the queue.
    AddPendingEventCurrencyRequest(std::move(request));
    return;
  }
  request.response = EventCurrencyRequest::Response::Success;
  ReceiveEventCurrency(request);
  if (handler) handler(request);
}

void QVEventManager::TryReceiveEventCurrencyFromServer(EventCurrencyRequest& request,
                                                       const EventCurrencyRequest::ResponseDelegate& handler) {
  // For a wish, scoreValue carries the number of items paid. It moves into the metadata and the
  // score becomes 0, so the submission adds no points. Its handler therefore skips
  // ReceiveEventCurrency, which refuses values below 1.
  if (request.actionId == GameActionTypeID::ActivateWishingWell) {
    LeaderboardRecordMetadata meta;
    meta.WishingWellItemsPaid = request.scoreValue;
    meta.WishingWellChooseGoalId = request.chooseGoalId;
    request.scoreMeta = std::move(meta);
    request.scoreValue = 0;
    request.scoreSub = 0;
    request.responseHandlers.emplace_back([handler](const EventCurrencyRequest& answer) {
      // A wish bought with gems is charged once the server has made it.
      if (answer.response == EventCurrencyRequest::Response::Success && answer.wishGems > 0) {
        const auto charged =
            Currencies::Charge(CurrencyID::Premium, answer.wishGems, EnumEconSpendType::BUY_WISHINGWELL, nullptr);
        if (!charged.charged) LogError("The wish's " + std::to_string(answer.wishGems) + " gems could not be charged");
        SavePlayerFile();
      }
      if (handler) handler(answer);
    });
  } else {
    // Points are credited before the caller's handler runs, so that handler sees the new progress.
    request.responseHandlers.emplace_back([handler](const EventCurrencyRequest& answer) {
      ReceiveEventCurrency(answer);
      if (handler) handler(answer);
    });
  }
  // The service is looked up when the request runs, not when it is queued. A missing service or an
  // exception from the call becomes an Error answer, so the queue's wait still ends and the normal
  // retry rules apply.
  request.customHandler = [](EventCurrencyRequest copy, std::function<void(EventCurrencyRequest)> done) {
    const auto& submit = Current().m_services.submitScore;
    try {
      if (!submit) throw std::runtime_error("no tournament score service");
      submit(copy.scoreValue, copy.scoreSub, copy.scoreMeta, [copy, done](std::int32_t code) mutable {
        copy.response = code == kRpcSuccess ? EventCurrencyRequest::Response::Success
                                            : EventCurrencyRequest::Response::Error;
        done(copy);
      });
    } catch (const std::exception& error) {
      _log().Warn("Event score submission failed: {0}", error.what());
      copy.response = EventCurrencyRequest::Response::Error;
      done(copy);
    }
  };
}

// Prepares a request that is answered within Execute, without the network. A wish leaves before
// grantedOnClient is set, so it is not among the grants that QueuedClientGrants lists.
void QVEventManager::TryReceiveEventCurrencyFromClient(EventCurrencyRequest& request,
                                                       const EventCurrencyRequest::ResponseDelegate& handler) {
  if (request.actionId == GameActionTypeID::ActivateWishingWell) {
    // The wishing well records the wish on the event's save record; without it the wish is
    // answered with an error.
    request.customHandler = [](EventCurrencyRequest copy, std::function<void(EventCurrencyRequest)> done) {
      // Error is set first and stands unless the wish handler changes the copy it is given.
      copy.response = EventCurrencyRequest::Response::Error;
      if (Current().m_clientWishHandler) Current().m_clientWishHandler(copy);
      done(copy);
    };
    request.responseHandlers.emplace_back([handler](const EventCurrencyRequest& answer) {
      if (handler) handler(answer);
    });
    return;
  }
  request.grantedOnClient = true;
  request.customHandler = [](EventCurrencyRequest copy, std::function<void(EventCurrencyRequest)> done) {
    copy.response = EventCurrencyRequest::Response::Success;
    done(copy);
  };
  request.responseHandlers.emplace_back([handler](const EventCurrencyRequest& answer) {
    ReceiveEventCurrency(answer);
    if (handler) handler(answer);
  });
}

// Lists the points of the event that were granted on the client but are still in the queue. The
// request being executed counts too, since it leaves the queue only after its answer.
// RestoreQueuedClientGrants takes such a list back from the save record.
std::vector<std::int32_t> QVEventManager::QueuedClientGrants(const std::string& eventId) {
  std::vector<std::int32_t> points;
  for (const EventCurrencyRequest& request : Current().m_pendingEventCurrencyRequests)
    if (request.grantedOnClient && request.eventId == eventId && request.scoreValue > 0)
      points.push_back(request.scoreValue);
  return points;
}

// Queues the saved points again, one request per amount. They go straight to the client route
// without a new threshold test, and with no caller handler, so no points effect waits for them.
void QVEventManager::RestoreQueuedClientGrants() {
  SaveData_Event* record = Current().m_eventDefinition ? GetEventSaveDataForCurrentEvent() : nullptr;
  if (record == nullptr || record->m_pendingClientEventCurrency.empty()) return;
  const std::vector<std::int32_t> kept = std::move(record->m_pendingClientEventCurrency);
  // The list is emptied before queueing so the same points cannot be restored twice; a moved-from
  // vector is not guaranteed to be empty.
  record->m_pendingClientEventCurrency.clear();
  const std::string id = GetEventID(Current().m_eventDefinition.get());
  for (const std::int32_t points : kept) {
    if (points < 1) continue;
    PointsLog("Event points +" + std::to_string(points) + " kept from the last run are queued again");
    EventCurrencyRequest request;
    request.scoreValue = points;
    request.scoreMulti = 1;
    request.eventId = id;
    TryReceiveEventCurrencyFromClient(request, nullptr);
    AddPendingEventCurrencyRequest(std::move(request));
  }
}

// The request is added before the routine starts, so a routine that runs at once already finds it.
// The routine loops without end, so one start per manager is enough.
void QVEventManager::AddPendingEventCurrencyRequest(EventCurrencyRequest request) {
  Current().m_pendingEventCurrencyRequests.push_back(std::move(request));
  if (!Current().m_queueRoutineStarted) {
    Current().m_queueRoutineStarted = true;
    Current().m_customEventCurrencyRequestTask = SceneAttachment::AttachRoutine(PollCustomEventCurrencyRequestQueue());
  }
}

// Works on one request at a time, first in, first out. The front stays in the queue until it
// succeeds, or until it fails while the event is no longer live; requests behind it wait through
// its retries.
platform::Routine QVEventManager::PollCustomEventCurrencyRequestQueue() {
  while (true) {
    if (Current().m_pendingEventCurrencyRequests.empty()) {
      co_await platform::NextFrame{};
      continue;
    }
    // A copy, because requests added during a wait may move the vector's elements.
    EventCurrencyRequest head = Current().m_pendingEventCurrencyRequests.front();
    // Shared so that an answer arriving late still has somewhere to write. The handler that sets
    // them is added last, which lets the request's own handlers run before the wait ends.
    auto completed = std::make_shared<bool>(false);
    auto response = std::make_shared<EventCurrencyRequest::Response>(EventCurrencyRequest::Response::Undefined);
    EventCurrencyRequest copy = head;
    copy.responseHandlers.emplace_back([completed, response](const EventCurrencyRequest& answer) {
      *completed = true;
      *response = answer.response;
    });
    try {
      copy.Execute();
    } catch (const std::exception& error) {
      // An exception counts as a failed answer; without setting the flag here the loop below would
      // wait forever.
      LogError(error.what());
      *completed = true;
      *response = EventCurrencyRequest::Response::Error;
    }
    while (!*completed) co_await platform::NextFrame{};
    if (*response != EventCurrencyRequest::Response::Success && IsCurrentEventLive()) {
      copy.Retry();
      // The copy goes back to the front with its retry count and Pending status, so the next pass
      // tries the same request again before any other.
      if (!Current().m_pendingEventCurrencyRequests.empty()) Current().m_pendingEventCurrencyRequests.front() = copy;
      const TimeoutState state = NotifyTimeoutIncrease();
      double wait = 0.0;
      switch (state) {
        // While Idle the wait grows with the retries: about 0.79 seconds after the first failure,
        // 1.57 after the second, 2.36 after the third. The later states use a fixed wait.
        case TimeoutState::Idle: wait = copy.retryCount * 0.78539; break;
        case TimeoutState::Warning: wait = 1.57079; break;
        case TimeoutState::TimedOut: wait = 3.14159; break;
      }
      co_await platform::WaitForSeconds{wait};
    } else {
      // Erased before NotifyTimeoutDecrease is called, because that resets the timeout state only
      // when the queue is empty.
      if (!Current().m_pendingEventCurrencyRequests.empty()) Current().m_pendingEventCurrencyRequests.erase(Current().m_pendingEventCurrencyRequests.begin());
      if (*response != EventCurrencyRequest::Response::Success && copy.syncUid != 0) {
        // A dropped request never gets its server answer: its points effect ends with it.
        auto it = Current().m_syncPointsFx.find(copy.syncUid);
        if (it != Current().m_syncPointsFx.end()) {
          if (it->second.fx && it->second.fx->expire) it->second.fx->expire();
          Current().m_syncPointsFx.erase(it);
        }
      }
      NotifyTimeoutDecrease();
    }
    co_await platform::NextFrame{};
  }
}

// Counts failures across requests since the queue was last empty. Failures 1 to 3 leave the state
// unchanged, the 4th sets Warning, the 5th sets TimedOut and logs it once; further ones keep
// TimedOut.
QVEventManager::TimeoutState QVEventManager::NotifyTimeoutIncrease() {
  ++Current().m_timeoutWarningLevel;
  if (Current().m_timeoutWarningLevel == 4) {
    Current().m_timeoutStatus = TimeoutState::Warning;
  } else if (Current().m_timeoutWarningLevel == 5) {
    Current().m_timeoutStatus = TimeoutState::TimedOut;
    LogError("Competition timed out!");
  }
  return Current().m_timeoutStatus;
}

// One finished request is not a recovery while others are waiting. With three queued, the level
// and state are kept through the first two and reset after the third.
void QVEventManager::NotifyTimeoutDecrease() {
  if (!Current().m_pendingEventCurrencyRequests.empty()) return;
  if (Current().m_timeoutStatus == TimeoutState::TimedOut) {
    LogError("Recovered from competition timeout! (reached warning level " + std::to_string(Current().m_timeoutWarningLevel) +
             ")");
  }
  Current().m_timeoutWarningLevel = 0;
  Current().m_timeoutStatus = TimeoutState::Idle;
}

// ---------------------------------------------------------------------------------------------
// Receiving points and reward tiers

void QVEventManager::ReceiveEventCurrency(EventCurrencyRequest request) {
  // All checks come before the record is changed, so a refused answer leaves the progress as it
  // was. Failed attempts of a queued request also arrive here and end at this line.
  if (request.response != EventCurrencyRequest::Response::Success) {
    LogError("Received invalid response=" + std::string(ResponseName(request.response)) +
             " from event currency request (value=" + std::to_string(request.scoreValue) + ")");
    return;
  }
  if (request.scoreValue < 1) {
    LogError("Received " + std::to_string(request.scoreValue) +
             " event currency.  Maybe the request was cancelled by the server?");
    return;
  }
  const auto event = Current().m_eventDefinition;
  if (!event) {
    LogError("Received " + std::to_string(request.scoreValue) + " event currency, but there is no active event definition.");
    return;
  }
  SaveData_Event* record = GetEventSaveDataForCurrentEvent();
  if (record == nullptr) {
    LogError("Received " + std::to_string(request.scoreValue) + " event currency, but there is no event save data.");
    return;
  }
  const auto progressBefore = event->GetEventProgress(record->m_eventProgress);
  const std::int32_t before = progressBefore ? progressBefore->level : 0;
  // At the top tier further points are neither added nor reported.
  if (before >= event->GetMaxLevel()) return;
  record->m_eventProgress += request.scoreValue;
  const auto progressAfter = event->GetEventProgress(record->m_eventProgress);
  const std::int32_t after = progressAfter ? progressAfter->level : before;
  // One grant can cross several tiers. Going from level 2 to 4 pays indexes 2 and 3, which the log
  // and analytics call tiers 3 and 4.
  if (after > before) {
    bool saveDue = false;
    std::vector<SaveData_DrawnObject> carriedHome;
    for (std::int32_t i = before; i < after; ++i) GiveTierReward(*event, i, request, carriedHome, saveDue);
    // Called after all crossed tiers are paid, and only if one of them put a reward in a
    // carried-home orb or left something held by the realm.
    if (saveDue) SaveRewards(*record);
    TestKillPoint::Reach("event_tiers.granted");
    // The points and the payout of the crossed tiers are written in one save set, so a tier is
    // never paid without its points (and paid again after a restart), nor its points kept without
    // its payout.
    if (Current().m_services.savePointsAndRewards)
      Current().m_services.savePointsAndRewards(std::move(carriedHome));
    else
      SavePlayerFile();
    TestKillPoint::Reach("event_tiers.saved");
    NamedSound::Play("SFX_Moon_RewardObtained");
  } else {
    PlayMeterGainedProgressAudio();
  }
  PointsLog("Event points " + std::to_string(record->m_eventProgress) + " (+" + std::to_string(request.scoreValue) +
            " for " + ToString(request.actionId) + " x" + std::to_string(request.scoreMulti) + "), tier " +
            std::to_string(after) + " of " + std::to_string(event->GetMaxLevel()));
  // For a synchronized effect the bar is animated in TryExpirePointsFx instead, once the client
  // and the server have both finished.
  if (Current().m_services.animateEventBar && !request.enableSynchronizedFx) Current().m_services.animateEventBar();
  const std::optional<AnalyticsItemDefinition> item =
      request.target ? std::optional(GameBoardAnalytics::ItemOf(*request.target)) : std::nullopt;
  QVAnalyticsHelper::SendEventScoreEvent(GetCurrentEventName(), ToString(request.actionId), item ? &*item : nullptr,
                                         request.scoreValue, record->m_eventProgress, request.scoreMulti,
                                         GetCurrentLevelPlayedDuration(record->m_eventLevelId.value_or("")));
}

// The level on the save record wins over the one in the definition. If it is the home level, a
// random sound of the bundle is played.
void QVEventManager::PlayMeterGainedProgressAudio() {
  const SaveData_Event* record = Current().m_eventDefinition ? GetEventSaveDataForCurrentEvent() : nullptr;
  std::string level;
  if (record != nullptr && record->m_eventLevelId)
    level = *record->m_eventLevelId;
  else if (Current().m_eventDefinition)
    level = Current().m_eventDefinition->GetLevelId().value_or("");
  if (level == kHomeLevelId) {
    NamedSound::Play("SFX_Bundle_ModularPointsBanked", SoundBundleMode::Random);
  } else {
    NamedSound::Play("SFX_Moon_GaugeUp");
  }
}

// True means the gems are already gone. A balance that is too low opens the purchase prompt and
// charges nothing; a refused charge also answers false, although the button sound has played by
// then.
bool QVEventManager::TryPayForWishingWell(std::int32_t cost) {
  if (Currencies::GetCurrencyAmount(CurrencyID::Premium) < cost) {
    Currencies::ShowNotEnoughPremiumCurrency(false);
    return false;
  }
  NamedSound::Play("SFX_Vavu_TapGiveButton");
  const auto charged = Currencies::Charge(CurrencyID::Premium, cost, EnumEconSpendType::BUY_WISHINGWELL, nullptr);
  if (!charged.charged) {
    LogError("The wish's " + std::to_string(cost) + " gems could not be charged");
    return false;
  }
  return true;
}

// Answers 0 for an empty level id or when the service is not installed, so analytics calls need no
// check of their own.
float QVEventManager::GetCurrentLevelPlayedDuration(const std::string& levelId) {
  if (levelId.empty() || !Current().m_services.levelPlayedDuration) return 0.0f;
  return Current().m_services.levelPlayedDuration(levelId);
}

// Pays the final mission reward at most once per event record. All items go into one orb, which is
// carried home. True means the reward was marked as given in this call.
bool QVEventManager::TryGiveEndMissionReward() {
  const auto event = Current().m_eventDefinition;
  if (!event || !event->HasFinalMissionRewards()) return false;
  SaveData_Event* record = GetEventSaveDataForCurrentEvent();
  if (record == nullptr || record->m_userReceivedFinalMissionReward) return false;
  // One object per item, whatever its amount.
  std::vector<std::string> names;
  for (const QVEventRewardItem& item : event->GetFinalMissionRewards().value_or(std::vector<QVEventRewardItem>{}))
    if (item.PrefabName && !item.PrefabName->empty()) names.push_back(*item.PrefabName);
  std::optional<SaveData_DrawnObject> orb;
  if (!names.empty() && Current().m_services.makeCarriedHomeOrb) orb = Current().m_services.makeCarriedHomeOrb(names, kOrbRewardsLabel);
  if (!names.empty() && !orb) {
    // Not marked as given: the next call tries again.
    LogError("The final mission reward of " + GetEventID(event.get()) + " could not be made");
    return false;
  }
  // Set only after the orb exists. If the reward names no objects, the flag is still set and
  // saved, with nothing carried home.
  record->m_userReceivedFinalMissionReward = true;
  std::vector<SaveData_DrawnObject> carriedHome;
  if (orb) carriedHome.push_back(std::move(*orb));
  // The flag and the orb in one save set: a restart neither gives it again nor loses it.
  if (Current().m_services.savePointsAndRewards)
    Current().m_services.savePointsAndRewards(std::move(carriedHome));
  else
    SavePlayerFile();
  PointsLog("Final mission reward of " + GetEventID(event.get()) + " carried home (" + std::to_string(names.size()) +
            " objects)");
  return true;
}

// A missing progress is worked out from the saved points. It serves here only as a condition: the
// bar is given the raw points from the record.
void QVEventManager::RefreshEventUI(std::optional<QVEventProgress> progress) {
  if (!Current().m_eventDefinition) return;
  if (!progress) progress = Current().m_eventDefinition->GetEventProgress(GetCurrentEventCurrency());
  const SaveData_Event* record = GetEventSaveDataForCurrentEvent();
  if (!progress || record == nullptr || !Current().m_services.refreshEventBar) return;
  Current().m_services.refreshEventBar(record->m_eventProgress);
}

// Pays one tier, trying the realm, then the camp board, then a carried-home orb. The index counts
// from 0. Carried orbs are added to the caller's list and saveDue is raised, so the caller can
// save all crossed tiers with the points.
void QVEventManager::GiveTierReward(const QVEventDefinition& event, std::int32_t index,
                                    const EventCurrencyRequest& request,
                                    std::vector<SaveData_DrawnObject>& carriedHome, bool& saveDue) {
  const QVEventRewardTier* tier = event.GetRewardTierAtIndex(index);
  if (tier == nullptr) {
    ErrorReporting::RecordException("NullEventRewardTier", "Event reward tier is null!",
                                    ErrorKeys{{"reward_tier", std::to_string(index)}});
    return;
  }
  const auto rewards =
      QVEventBeaconRewards::GetFeatureRewards(*tier, QVEventDefinition::GetBeaconType(event.GetEventType()), 0);
  if (rewards.empty()) return;
  // Only the first reward of the tier is given; further entries in the list are not read.
  const auto& [templateName, count] = rewards.front();
  // Without the lookup function the name is accepted as it is.
  const bool known = Current().m_templateExists ? Current().m_templateExists(templateName) : true;
  if (!known) {
    _log().Warn("Event tier {0} reward {1} is not a known object; nothing given", index + 1, templateName);
    return;
  }
  const SaveData_Event* record = GetEventSaveDataForCurrentEvent();
  const std::optional<AnalyticsItemDefinition> item = GameBoardAnalytics::ItemNamed(templateName);
  QVAnalyticsHelper::SendEventRewardEvent(
      GetCurrentEventName(), std::to_string(index + 1), item ? &*item : nullptr,
      GetCurrentLevelPlayedDuration(record != nullptr ? record->m_eventLevelId.value_or("") : std::string()), "personal",
      count);
  if (Current().m_services.sendHarvestInfo) Current().m_services.sendHarvestInfo();
  // A grinding tier of a player of the realm pays into the realm; the orbs held for it join the
  // save set of the points below. What the realm could not take takes the usual routes, so no
  // reward of a paid tier is lost.
  std::int32_t left = count;
  if (event.GetEventType() == QVEventType::Grinding &&
      QVEventArcadiaRewards::ShouldSendTierToRealm(
          index, QVEventBeaconRewards::GetBeaconLevel(QVEventDefinition::GetBeaconType(event.GetEventType())))) {
    const std::int32_t sent = QVEventArcadiaRewards::SendToRealm(templateName, count, event.GetID());
    // Checked apart from the number sent, because what the realm holds has to be saved even if
    // part of the reward takes another route.
    if (QVEventArcadiaRewards::HasHeldForSave()) saveDue = true;
    PointsLog("Event tier " + std::to_string(index + 1) + " reached: " + templateName + " x" + std::to_string(sent) +
              " sent to Arcadia");
    // With a count of 5 of which the realm takes 3, the remaining 2 go on to the camp board or
    // into an orb.
    left = count - sent;
    if (left <= 0) return;
    LogError("Event tier " + std::to_string(index + 1) + " reward " + templateName + ": " + std::to_string(left) + " of " +
             std::to_string(count) + " could not be sent to Arcadia");
  }
  const bool home = Current().m_services.currentLevelIsHomeArea && Current().m_services.currentLevelIsHomeArea();
  if (home && Current().m_services.placeCampRewardOrb) {
    // On the camp board each object gets its own orb, placed from the position of the points. The
    // highlight actions are kept for HighlightReceivedRewards. Nothing is added to carriedHome,
    // and saveDue is not raised by this route.
    for (std::int32_t n = 0; n < left; ++n) {
      auto highlight = Current().m_services.placeCampRewardOrb(templateName, request.pos, kOrbRewardsLabel);
      if (highlight) Current().m_requiresHighlight.push_back(std::move(highlight));
    }
    PointsLog("Event tier " + std::to_string(index + 1) + " reached: " + templateName + " x" + std::to_string(left) +
              " to the camp board");
    return;
  }
  std::optional<SaveData_DrawnObject> orb;
  // Away from home, or without the placing service, one orb holds all remaining copies: 3 left
  // means a list with the same name three times.
  if (Current().m_services.makeCarriedHomeOrb)
    orb = Current().m_services.makeCarriedHomeOrb(std::vector<std::string>(static_cast<std::size_t>(left), templateName),
                                        kOrbRewardsLabel);
  if (!orb) {
    LogError("Event tier " + std::to_string(index + 1) + " reward " + templateName + " could not be carried home");
    return;
  }
  carriedHome.push_back(std::move(*orb));
  saveDue = true;
  PointsLog("Event tier " + std::to_string(index + 1) + " reached: " + templateName + " x" + std::to_string(left) +
            " carried home");
}

// Marks the server's half of a synchronized effect. Failed answers are ignored, since the queue
// either retries the request or drops it and ends the effect itself.
void QVEventManager::OnReceivedServerFxSync(const EventCurrencyRequest& answer) {
  if (!answer.enableSynchronizedFx || answer.syncUid == 0 || answer.response != EventCurrencyRequest::Response::Success) {
    return;
  }
  auto it = Current().m_syncPointsFx.find(answer.syncUid);
  if (it == Current().m_syncPointsFx.end()) {
    LogError("A synchronized FX was desynced (server), uid=" + std::to_string(answer.syncUid));
    return;
  }
  it->second.isServerFinished = true;
  TryExpirePointsFx(answer.syncUid, it->second);
}

// Marks the client's half, when the effect has finished or there was none to wait for. The two
// halves may come in either order.
void QVEventManager::OnReceivedClientFxSync(std::uint64_t syncUid) {
  auto it = Current().m_syncPointsFx.find(syncUid);
  if (it == Current().m_syncPointsFx.end()) {
    LogError("A synchronized FX was desynced (client), uid=" + std::to_string(syncUid));
    return;
  }
  it->second.isClientFinished = true;
  TryExpirePointsFx(syncUid, it->second);
}

// Runs its work when the second half arrives. The entry is taken by value because the erase
// destroys the map's element, and its expire action is still needed afterwards.
void QVEventManager::TryExpirePointsFx(std::uint64_t syncUid, SynchronizedPointsFx entry) {
  if (!entry.isServerFinished || !entry.isClientFinished) return;
  Current().m_syncPointsFx.erase(syncUid);
  if (entry.fx && entry.fx->expire) entry.fx->expire();
  if (GetEventSaveDataForCurrentEvent() != nullptr && Current().m_services.animateEventBar) Current().m_services.animateEventBar();
}

// Runs the stored highlights from the newest to the oldest. Each is removed before it is called,
// so one that throws is not run again; the exception is reported and the remaining highlights are
// dropped.
void QVEventManager::HighlightReceivedRewards() {
  try {
    while (!Current().m_requiresHighlight.empty()) {
      auto highlight = std::move(Current().m_requiresHighlight.back());
      Current().m_requiresHighlight.pop_back();
      if (highlight) highlight();
    }
  } catch (const std::exception& error) {
    ErrorReporting::RecordException(error, "Failed to highlight an in-camp event reward");
  }
  Current().m_requiresHighlight.clear();
}

// Works on its own members, not through Current(), which may give a different manager. Without the
// kill the endless queue routine would go on after this manager is gone.
QVEventManager::~QVEventManager() {
  if (m_queueRoutineStarted && m_customEventCurrencyRequestTask)
    SceneAttachment::KillRoutine(m_customEventCurrencyRequestTask);
}

}  // namespace ashvale
