/*
 * Dragon events pass through a chain of filters, become points, and go to the server at once or
 * into an unsent count that is kept in memory and in the preference store. A single timer, held in
 * _retry, sends that count again, and the callbacks of each write decide whether points become
 * acknowledged or go back to unsent. A leaderboard listing rebuilds the member scores and
 * reconciles the unsent count with the event it belongs to. OnInit must run before the handlers,
 * since it sets the logger, the bus and the _alive token that the asynchronous callbacks depend
 * on.
 */
#include "features/denchest/DenChestPointSystem.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "app/AVConsts.h"
#include "app/IPersistencyService.h"
#include "app/QVServices.h"
#include "app/ServiceLocator.h"
#include "backend/competition/QVNakamaCompetition.h"
#include "backend/dens/QVDenUtils.h"
#include "backend/dens/QVNakamaGroupService.h"
#include "board/DrawnObject.h"
#include "core/JsonInteger.h"
#include "core/SystemEventsDataModels.h"
#include "features/denchest/DenChestEventManager.h"
#include "net/Logger.h"

namespace ashvale {
namespace {

using Keys = AVConsts::DenChestEventKeys;

// The hooks behind this are optional: each use tests its hook first and falls back to a neutral
// answer, such as false, an empty string or null.
const DenChestServices& Services() { return DenChestConfigManager::Services(); }

bool LeaveBlocked() { return Services().isLeaveBlocked && Services().isLeaveBlocked(); }

// Null when no persistency service is registered, so callers test the result and then work from
// memory alone.
IPersistencyService* Prefs() {
  return ServiceLocator::Instance().HasService<IPersistencyService>() ? &QVServices::GetDB() : nullptr;
}

std::string MyUserId() { return Services().myUserId ? Services().myUserId() : std::string(); }
std::string MyDenId() { return Services().myDenId ? Services().myDenId() : std::string(); }
bool Online() { return Services().hasInternetConnection && Services().hasInternetConnection(); }
const char* TrueFalse(bool value) { return value ? "True" : "False"; }

}  // namespace

// Rounds up, so a partial step still counts: power 10 with factor 4 gives 2.5, hence 3 points. The
// negated comparison also catches NaN, for which a plain "<= 0" test would be false.
std::int32_t DenChestPointSystem::PointsFor(std::int32_t dragonPower, float divideFactor) {
  // A factor of none or below, or one so small that the points leave the 32-bit range, is a fault
  // of the set-up data: no points rather than a wrapped number sent to the server.
  if (!(divideFactor > 0.0f) || !std::isfinite(divideFactor)) {
    Logger::Factory::Create<DenChestPointSystem>().Error(
        "[DEN CHEST] DragonPowerDivideFactor is not a positive number; the dragon gives no points");
    return 0;
  }
  const float points = std::ceil(static_cast<float>(dragonPower) / divideFactor);
  // The conversion is checked because casting a float outside the 32-bit range to an integer is
  // undefined behaviour in C++.
  if (const std::optional<std::int32_t> whole = IntegerOfDouble<std::int32_t>(points)) return *whole;
  Logger::Factory::Create<DenChestPointSystem>().Error(
      "[DEN CHEST] The points of a dragon are outside the range of a 32-bit integer (DragonPowerDivideFactor is "
      "too small); the dragon gives no points");
  return 0;
}

// The player's acknowledged points are already in _memberScores under their own id, so just the
// unsent ones are added on top. With members at 40 and 25 and 5 unsent points the total is 70.
std::int32_t DenChestPointSystem::GetChestScoreTotal() const {
  std::int32_t total = _transientScoreOfMyUser;
  for (const auto& [member, score] : _memberScores) total = SaturatingAdd(total, score);
  return total;
}

void DenChestPointSystem::OnInit() {
  _logger = &Logger::Factory::Create<DenChestPointSystem>();
  _logger->Info("OnInit");
  // Timer and server callbacks hold a weak pointer to this token instead of a bare this, so they
  // can tell whether the system is still running.
  _alive = std::make_shared<DenChestPointSystem*>(this);
  // The pointer is kept so that OnDispose removes the handlers from the same service they were
  // added to, whatever the hook returns by then.
  _groups = Services().denGroups ? Services().denGroups() : nullptr;
  if (_groups) {
    _groups->Event_CreatedGroup.Add(
        QVNakamaGroupService::GroupEvent::Handler::Bind<&DenChestPointSystem::OnGroupCreated>(this));
    _groups->Event_JoinedGroup.Add(QVNakamaGroupService::GroupEvent::Handler::Bind<&DenChestPointSystem::OnJoinedDen>(this));
    _groups->Event_LeftGroup.Add(QVNakamaGroupService::GroupIdEvent::Handler::Bind<&DenChestPointSystem::OnLeaveDen>(this));
  }
  DenChestConfigManager::OnConfigStatusChanged().Add(
      DenChestConfigManager::StatusEvent::Handler::Bind<&DenChestPointSystem::OnEventLoaded>(this));
  _bus = Services().eventBus ? Services().eventBus() : nullptr;
  if (_bus) {
    _bus->Subscribe(SystemEventType::OnDenChestLeaderboardListed, Bus::SystemEventListener::Bind<&DenChestPointSystem::OnLeaderboardListed>(this));
    _bus->Subscribe(SystemEventType::OnDragonCreated, Bus::SystemEventListener::Bind<&DenChestPointSystem::OnDragonCreated>(this));
  }
  // Unsent points of an earlier session are taken up here together with the event id they belong
  // to; OnLeaderboardListed compares that id with the listed board before it keeps them.
  if (IPersistencyService* prefs = Prefs()) {
    _transientScoreOfMyUser = prefs->GetInt(Keys::TRANSIENT_POINTS, 0);
    _eventIdForTransientScore = prefs->GetString(Keys::TRANSIENT_POINTS_EVENT_ID, "");
    _didBecomeEligible = prefs->GetBool(Keys::DEN_CHEST_PASSED_ELIGIBILITY, false);
  }
  _crmDragonGuids.clear();
  // Both lambdas capture this, so the source has to be withdrawn in OnDispose before the object
  // goes.
  DenChestEventManager::SetScoreSource(DenChestEventManager::ScoreSource{
      [this] { return GetMyChestScore(); }, [this] { return GetChestScoreTotal(); }});
}

void DenChestPointSystem::OnDispose() {
  if (_groups) {
    _groups->Event_CreatedGroup.Remove(
        QVNakamaGroupService::GroupEvent::Handler::Bind<&DenChestPointSystem::OnGroupCreated>(this));
    _groups->Event_JoinedGroup.Remove(
        QVNakamaGroupService::GroupEvent::Handler::Bind<&DenChestPointSystem::OnJoinedDen>(this));
    _groups->Event_LeftGroup.Remove(
        QVNakamaGroupService::GroupIdEvent::Handler::Bind<&DenChestPointSystem::OnLeaveDen>(this));
  }
  _groups = nullptr;
  DenChestConfigManager::OnConfigStatusChanged().Remove(
      DenChestConfigManager::StatusEvent::Handler::Bind<&DenChestPointSystem::OnEventLoaded>(this));
  if (_bus) {
    _bus->Unsubscribe(SystemEventType::OnDenChestLeaderboardListed, Bus::SystemEventListener::Bind<&DenChestPointSystem::OnLeaderboardListed>(this));
    _bus->Unsubscribe(SystemEventType::OnDragonCreated, Bus::SystemEventListener::Bind<&DenChestPointSystem::OnDragonCreated>(this));
  }
  _bus = nullptr;
  StopRetry();
  DenChestEventManager::SetScoreSource(std::nullopt);
  // From here on lock() yields null in each pending callback, which then returns without touching
  // the system.
  _alive.reset();
}

// Clears memory alone. The stored count, the event id of the unsent points and the eligibility
// flag stay as they are, which is why the den handlers call ResetTransientCache as well.
void DenChestPointSystem::ResetAllCurrentScoreData() {
  _memberScores.clear();
  _currentScoreOfMyUser = 0;
  _transientScoreOfMyUser = 0;
}

// Remembers ids that HandleCreatedDragon later looks up, so that a CRM dragon read from a save can
// still earn points once.
void DenChestPointSystem::OnCRMDragonAcquired(std::uint64_t objectId, bool holdsCreatureData) {
  if (holdsCreatureData) _crmDragonGuids.push_back(objectId);
}

// Writes the count now in memory, not a fixed 0, so it clears the stored points only when
// ResetAllCurrentScoreData has run first. Swapping the two calls would store the old den's points
// again.
void DenChestPointSystem::ResetTransientCache() {
  if (IPersistencyService* prefs = Prefs()) {
    prefs->SetInt(Keys::TRANSIENT_POINTS, _transientScoreOfMyUser, PreferenceFlush::Later);
    prefs->SetString(Keys::TRANSIENT_POINTS_EVENT_ID, "", PreferenceFlush::Later);
    prefs->PersistData();
  }
}

// Does nothing while a configuration is loaded, so a caller that wants a fresh one must clear the
// old one first, as OnJoinedDen does.
void DenChestPointSystem::RegisterToEvent() {
  if (DenChestConfigManager::GetStatus() != DenChestConfigStatus::ConfigLoaded) DenChestConfigManager::TryFetchConfig();
}

void DenChestPointSystem::OnGroupCreated(RpcResponseCode code, std::shared_ptr<const Group> /*den*/) {
  if (code == RpcResponseCode::Success) RegisterToEvent();
}

void DenChestPointSystem::OnJoinedDen(RpcResponseCode /*code*/, std::shared_ptr<const Group> /*den*/) {
  ResetAllCurrentScoreData();
  DenChestConfigManager::ClearConfig();
  ResetTransientCache();
  RegisterToEvent();
}

// Follows the same order as joining but starts no fetch, as there is no den to fetch for. The
// expected end notice is forgotten too.
void DenChestPointSystem::OnLeaveDen(RpcResponseCode /*code*/, const std::string& /*denId*/) {
  ResetAllCurrentScoreData();
  DenChestConfigManager::ClearConfig();
  ResetTransientCache();
  if (IPersistencyService* prefs = Prefs()) {
    prefs->SetString(Keys::EXPECTED_END_NOTIFICATION_ID, "", PreferenceFlush::Later);
    prefs->PersistData();
  }
}

void DenChestPointSystem::OnEventLoaded(DenChestConfigStatus status) {
  if (status != DenChestConfigStatus::ConfigLoaded) return;
  RegisterToEvent();
  // Ids gathered before this configuration arrived no longer count, so a saved CRM dragon from
  // that time earns nothing.
  _crmDragonGuids.clear();
}

void DenChestPointSystem::OnDragonCreated(Bus::SystemEvent event) {
  const auto* data = event.Data.As<SystemEventsDataModels::OnDragonCreatedData>();
  if (!data) {
    _logger->Error("Incorrect data for OnDragonCreated system event callback");
    return;
  }
  // The event carries a handle rather than a pointer; an object that can no longer be resolved is
  // skipped.
  DrawnObject* object = data->DrawnObject.Get();
  if (!object) return;
  DenChestCreatedDragon dragon = Services().describeDragon ? Services().describeDragon(*object) : DenChestCreatedDragon{};
  // The power comes from the event and replaces whatever the description hook filled in.
  dragon.dragonPower = data->DragonPower;
  HandleCreatedDragon(dragon, object);
}

// The filters run from the general to the particular, and a dragon dropped by one of them gives
// neither points nor text. The order matters for the CRM list, whose entry is used up on the way.
void DenChestPointSystem::HandleCreatedDragon(const DenChestCreatedDragon& dragon, DrawnObject* object) {
  const DenChestExperimentData* data = DenChestConfigManager::GetCurrentEventData();
  const bool canAccess = Services().canAccessDens && Services().canAccessDens();
  const bool initialized = Services().denServiceInitialized && Services().denServiceInitialized();
  const bool inDen = !MyDenId().empty();
  if (!canAccess || !initialized || !data || !inDen || !data->Config.IsEventActive) {
    _logger->Log(LogLevel::All, "[DEN CHEST] - Can't send scores to server. CanAccessDensUI:{0} IsNakamaInitialized:{1} IsInGroup:{2}",
                 std::string(TrueFalse(canAccess)), std::string(TrueFalse(initialized)), std::string(TrueFalse(inDen)));
    return;
  }
  if (LeaveBlocked()) return;
  // A dragon from instance loot counts as new even though it was loaded from a save; other loaded
  // dragons were there before and must not score again at each load.
  const bool fromSave = dragon.loadedFromSave && !dragon.droppedFromInstanceLoot;
  if (fromSave && !dragon.fromCrm) return;
  const std::string level = Services().currentLevelId ? Services().currentLevelId() : std::string();
  if (level != "Level_Home" || dragon.createdForSaveData) return;
  if (dragon.fromCrm) {
    const auto it = std::find(_crmDragonGuids.begin(), _crmDragonGuids.end(), dragon.objectId);
    // A saved CRM dragon needs a remembered id, while one that was not loaded from a save passes
    // without it. Erasing the entry makes the id good for one pass: when the same dragon is loaded
    // again, it is not found and earns nothing.
    if (fromSave && it == _crmDragonGuids.end()) return;
    if (it != _crmDragonGuids.end()) _crmDragonGuids.erase(it);
  }
  if (!dragon.isDragon) return;
  const std::int32_t points = PointsFor(dragon.dragonPower, data->Config.DragonPowerDivideFactor);
  const auto floatText = [object](std::int32_t value, const char* templateName) {
    if (Services().floatPoints) Services().floatPoints(value, templateName, object);
  };
  // Points go on counting until both conditions hold. In a den that has completed the chest, a
  // player who is not yet eligible still scores and can reach the threshold.
  if (!DenChestEventManager::DidDenCompleteEvent() || !DenChestEventManager::DidUserPassEligibility()) {
    const bool online = Online();
    floatText(points, online ? COLLECT_TEMPLATE : RECONNECT_TEMPLATE);
    if (online) {
      SendPointsToServer(points, false);
    } else {
      _logger->Log(LogLevel::All, "[DEN CHEST] Couldn't post point as there is no internet connection, will be sent later.");
      SendPointsLater(points);
    }
    // Raised without waiting for the server. Points kept offline are already in the unsent count
    // when listeners run, whereas points sent online enter the score when the success callback
    // runs.
    if (_bus)
      _bus->RaiseEvent(SystemEventType::DenChestOnChestProgress,
                       SystemEventsDataModels::DenChestOnChestProgressData{false, points, platform::Handle<DrawnObject>(object)});
    return;
  }
  // Reached when the chest is complete and the player eligible: the points are shown with the
  // maximum-level text but are neither sent nor stored.
  if (DenChestEventManager::ShouldCommunicateEventComplete()) {
    floatText(points, MAX_LEVEL_TEMPLATE);
    DenChestEventManager::IncrementEventCompleteCommunication();
  }
}

// isTransient marks a write of points taken from the unsent count. It changes the success path
// alone; a failure puts the points back into that count either way.
void DenChestPointSystem::SendPointsToServer(std::int32_t points, bool isTransient) {
  const DenChestExperimentData* data = DenChestConfigManager::GetCurrentEventData();
  if (!data) {
    _logger->Log(LogLevel::All, "[DEN CHEST] - Can't send points to server as event data is null.");
    return;
  }
  if (!data->Config.IsEventActive) {
    _logger->Log(LogLevel::All, "[DEN CHEST] - Can't send points to server as there is no active event.");
    return;
  }
  if (!Services().submitScore) return;
  const std::weak_ptr<DenChestPointSystem*> alive = _alive;
  // Copied now because the configuration may be cleared or replaced before the answer arrives, and
  // the end notice must belong to the event the points were sent for.
  const std::string eventId = data->Config.DenChestEventID;
  Services().submitScore(
      points,
      [alive, points, isTransient, eventId](RpcResponseCode code) {
        const std::shared_ptr<DenChestPointSystem*> self = alive.lock();
        if (!self) return;
        DenChestPointSystem& system = **self;
        if (code != RpcResponseCode::Success) {
          system._logger->Log(LogLevel::All, "[DEN CHEST] Couldn't post point, will be sent later.{0}",
                              std::string(RpcResponseCodeName(code)));
          // For a transient write this restores what SendTransientPointsNow took out: with 30
          // points sent and 4 more set aside meanwhile, the count becomes 34.
          system.SendPointsLater(points);
          return;
        }
        system._currentScoreOfMyUser = SaturatingAdd(system._currentScoreOfMyUser, points);
        const std::string me = MyUserId();
        // The own entry in the member map is kept equal to the acknowledged score, so the den
        // total includes the new points before the next listing.
        system.UpdateMemberScore(me, system._currentScoreOfMyUser);
        IPersistencyService* prefs = Prefs();
        if (isTransient) {
          // A timer may have been started by another failed write while this one was out. It is
          // cancelled first, because TryToSendTransientPoints below overwrites _retry without
          // cancelling.
          system.StopRetry();
          // Points earned while this write was out stay unsent: the store keeps what is still in
          // memory, not 0, so they survive a restart.
          if (prefs) {
            prefs->SetInt(Keys::TRANSIENT_POINTS, system._transientScoreOfMyUser, PreferenceFlush::Later);
            prefs->PersistData();
          }
          if (system._transientScoreOfMyUser > 0) system.TryToSendTransientPoints(FIRST_RETRY_SECONDS);
        }
        if (!prefs) return;
        system._didBecomeEligible = prefs->GetBool(Keys::DEN_CHEST_PASSED_ELIGIBILITY, false);
        const bool blocked = LeaveBlocked();
        // Tested after the score was raised and only while the stored flag is unset, so the event
        // is raised on the change to eligible and not again for later writes.
        if (!system._didBecomeEligible && QVDenUtils::DidUserPassEligibilityThreshold()) {
          system._didBecomeEligible = true;
          if (system._bus) system._bus->RaiseEvent(SystemEventType::DenChestOnBecomeEligible);
          prefs->SetBool(Keys::DEN_CHEST_PASSED_ELIGIBILITY, true, PreferenceFlush::Later);
          // An id that is already stored is kept, and a blocked player gets none.
          if (prefs->GetString(Keys::EXPECTED_END_NOTIFICATION_ID, "").empty() && !blocked)
            prefs->SetString(Keys::EXPECTED_END_NOTIFICATION_ID, eventId, PreferenceFlush::Later);
          prefs->PersistData();
        }
        // Covers a player who was already eligible but has no expected notice, for example after
        // OnLeaveDen emptied it.
        if (system._didBecomeEligible && prefs->GetString(Keys::EXPECTED_END_NOTIFICATION_ID, "").empty() && !blocked)
          prefs->SetString(Keys::EXPECTED_END_NOTIFICATION_ID, eventId, PreferenceFlush::Later);
        // Runs for the first acknowledged points; setting the flag keeps later writes from
        // replacing the den recorded here.
        if (!QVDenUtils::GetChestHasMadeProgress()) {
          prefs->SetString(Keys::FIRST_PROGRESS_DEN_ID, MyDenId(), PreferenceFlush::Later);
          prefs->SetBool(Keys::HAS_MADE_PROGRESS, true, PreferenceFlush::Later);
          prefs->PersistData();
        }
      },
      [alive, points](const std::string& error, const std::string& trace) {
        const std::shared_ptr<DenChestPointSystem*> self = alive.lock();
        if (!self) return;
        DenChestPointSystem& system = **self;
        // Does the work of SendPointsLater for a send that ended in an exception: the points go
        // back to unsent, are stored, and a timer is started if none runs.
        system._transientScoreOfMyUser = SaturatingAdd(system._transientScoreOfMyUser, points);
        system._logger->Log(LogLevel::All, "[DEN CHEST] Exception occurred while sending point. {0} {1}", error, trace);
        if (IPersistencyService* prefs = Prefs()) {
          prefs->SetInt(Keys::TRANSIENT_POINTS, system._transientScoreOfMyUser, PreferenceFlush::Later);
          prefs->PersistData();
        }
        if (!system._retry) system.TryToSendTransientPoints(FIRST_RETRY_SECONDS);
      });
}

// Saturating addition holds the count at the 32-bit limit instead of wrapping. The count is stored
// before the timer is considered, so the points are kept even if no timer hook exists.
void DenChestPointSystem::SendPointsLater(std::int32_t points) {
  _transientScoreOfMyUser = SaturatingAdd(_transientScoreOfMyUser, points);
  if (IPersistencyService* prefs = Prefs()) {
    prefs->SetInt(Keys::TRANSIENT_POINTS, _transientScoreOfMyUser, PreferenceFlush::Later);
    prefs->PersistData();
  }
  if (!_retry) TryToSendTransientPoints(FIRST_RETRY_SECONDS);
}

// Call this only while no timer is pending, since the new handle replaces the old one and the old
// timer could then no longer be cancelled. Callers test _retry, call StopRetry first, or are the
// fired timer itself.
void DenChestPointSystem::TryToSendTransientPoints(double seconds) {
  if (!Services().after) return;
  const std::weak_ptr<DenChestPointSystem*> alive = _alive;
  _retry = Services().after(seconds, [alive] {
    const std::shared_ptr<DenChestPointSystem*> self = alive.lock();
    if (!self) return;
    DenChestPointSystem& system = **self;
    // The timer has fired, so its handle is stale. It is dropped before sending because a failing
    // write starts a new timer only when _retry is empty.
    system._retry.reset();
    if (system._transientScoreOfMyUser > 0 && DenChestEventManager::IsDenChestEventOnGoing() && Online()) {
      system.SendTransientPointsNow();
      // No timer is set here: the callbacks of the write start the next one if points are left or
      // come back.
      return;
    }
    // With nothing to send, no running event or no connection, the check repeats after 15 seconds
    // instead of the first 5.
    system.TryToSendTransientPoints(RETRY_SECONDS);
  });
}

void DenChestPointSystem::SendTransientPointsNow() {
  const std::int32_t count = _transientScoreOfMyUser;
  _logger->Log(LogLevel::All, "[DEN CHEST] Trying to send transient points: {0}", count);
  // Emptied before the write, so points earned while it is out gather separately from 0 and are
  // not sent twice. The store is not touched in this step; the answer's callback updates it.
  _transientScoreOfMyUser = 0;
  SendPointsToServer(count, true);
}

// Does no harm when no timer is pending; the handle is dropped even if there is no cancel hook.
void DenChestPointSystem::StopRetry() {
  if (_retry && Services().cancel) Services().cancel(*_retry);
  _retry.reset();
}

void DenChestPointSystem::OnLeaderboardListed(Bus::SystemEvent event) {
  using Listed = RpcResponseT<QVNakamaCompetition::BoardPtr>;
  const auto* listed = event.Data.As<Listed>();
  if (!listed) {
    _logger->Error("Incorrect data for OnLeaderboardListed system event callback");
    return;
  }
  // The listing replaces the scores rather than adding to them, so members who are no longer
  // listed disappear. This also zeroes the unsent count in memory, which is settled again further
  // down.
  ResetAllCurrentScoreData();
  const std::string me = MyUserId();
  if (!listed->Data) {
    // Without a board the player still gets an entry, with 0 points, so the member map is not
    // empty.
    _memberScores[me] = 0;
    _currentScoreOfMyUser = 0;
    return;
  }
  IPersistencyService* prefs = Prefs();
  const std::string myDen = MyDenId();
  for (const auto& [owner, record] : listed->Data->GetAllRecords()) {
    if (!record) continue;
    const std::optional<LeaderboardRecord::Metadata_t> metadata = record->GetEventScoreMetadata();
    // The board can hold records of other dens, so only those whose metadata names the player's
    // den count. With no den of their own the player matches none.
    if (!metadata || !metadata->GroupId || myDen.empty() || *metadata->GroupId != myDen) continue;
    const auto score = static_cast<std::int32_t>(record->Score);
    _memberScores[owner] = score;
    if (owner != me) continue;
    _currentScoreOfMyUser = score;
    // The end notice is expected only if the first progress was made in the den the player is in
    // now, so eligibility earned in another den does not carry over.
    if (_didBecomeEligible && QVDenUtils::GetFirstChestProgressDenID() == myDen &&
        !LeaveBlocked() && prefs) {
      prefs->SetString(Keys::EXPECTED_END_NOTIFICATION_ID, DenChestConfigManager::GetCurrentEventId(), PreferenceFlush::Later);
      prefs->PersistData();
    }
  }
  // Unsent points belong to one event. With 12 points stored under board A, a listing of A brings
  // the 12 back from the store, while a listing of B drops them and records B as the new owner.
  if (listed->Data->Id != _eventIdForTransientScore) {
    _transientScoreOfMyUser = 0;
    _eventIdForTransientScore = listed->Data->Id;
    if (prefs) {
      prefs->SetInt(Keys::TRANSIENT_POINTS, 0, PreferenceFlush::Later);
      prefs->SetString(Keys::TRANSIENT_POINTS_EVENT_ID, _eventIdForTransientScore, PreferenceFlush::Later);
      prefs->PersistData();
    }
  } else if (prefs) {
    _transientScoreOfMyUser = prefs->GetInt(Keys::TRANSIENT_POINTS, 0);
  }
  // Takes up sending again for points restored from the store, for example after a restart, unless
  // a timer is already waiting.
  if (_transientScoreOfMyUser > 0 && !_retry && DenChestEventManager::IsDenChestEventOnGoing())
    TryToSendTransientPoints(FIRST_RETRY_SECONDS);
}

}  // namespace ashvale
