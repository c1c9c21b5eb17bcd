/*
 * Sends reports, state requests and informed messages through the API adapter, and keeps the
 * results in memory and in stored preferences. A call builds its request at once, then passes
 * through WhenSignedIn, which may queue it until the account sign-in. Reports go out once and hand
 * errors to the caller, while state syncs and informed messages retry after a delay picked by a
 * failure count. Incident tags not yet acknowledged are stored, so that Start can send them again
 * in the next run. Start has to come first, as it loads the stored values and connects the sign-in
 * events; Destroy disconnects them and saves the report times.
 */
#include "backend/PictovellService.h"

#include <algorithm>
#include <any>
#include <exception>
#include <nlohmann/json.hpp>
#include <utility>

#include "app/ApplicationInfo.h"
#include "app/Context.h"
#include "backend/PictovellServiceConsts.h"
#include "core/DateTimeUtils.h"
#include "core/JsonInteger.h"
#include "core/QVErrorRepository.h"
#include "core/SceneAttachment.h"
#include "platform/engine/Routine.h"

namespace ashvale {

namespace {

using Consts = PictovellServiceConsts;
using Json = nlohmann::json;
using Pictovell::ReportReason;
using Pictovell::UserStateData;
using Pictovell::GroupStateData;
using Pictovell::PictovellPayload;

// Looks up one setting and uses the fallback when the entry is absent or holds a nullptr. The
// stored type must match T exactly, as any_cast converts nothing: a plain int 30 read as
// std::int64_t throws, although the value would fit.
template <class T>
T ConfigValue(const char* key, T fallback) {
  const std::any value = Context::GetInstance().GetData(Consts::Context::Name, key);
  if (!value.has_value()) return fallback;
  if (value.type() == typeid(std::nullptr_t)) return fallback;
  return std::any_cast<T>(value);  // another type is a configuration error: std::bad_any_cast
}

// A failure that is retried: an error when the service answered, a warning when no answer came
// (offline, or no service at the address), which the retry itself takes care of.
void LogRetry(Logger& logger, const RestErrorResponse& error, std::string_view text, int delay) {
  if (error.rawResponse.empty())
    logger.Warn(text, delay, error.rawResponse);
  else
    logger.Error(text, delay, error.rawResponse);
}

// Both parameters are taken by value because the coroutine goes on after its caller has returned;
// a reference could dangle once the wait is over.
platform::Routine DelayedActionWithRegularWait(double seconds, std::function<void()> action) {
  co_await platform::WaitForSeconds{seconds};
  action();
}

// An absent tag matches nothing, so a state without an incident tag never counts as pending.
bool Contains(const std::vector<std::string>& list, const std::optional<std::string>& tag) {
  return tag && std::find(list.begin(), list.end(), *tag) != list.end();
}

Json Nullable(const std::optional<std::string>& value) { return value ? Json(*value) : Json(nullptr); }

// A missing key and a JSON null both read as no value. The contains test must come first, because
// operator[] on a const object needs the key to exist. A value of another type throws, which
// LoadUserState catches.
std::optional<std::string> OptionalText(const Json& object, const char* key) {
  if (!object.contains(key) || object[key].is_null()) return std::nullopt;
  return object[key].get<std::string>();
}

}  // namespace

// Looked up on each call and not cached, as in the getters below, so a value changed in the
// Context counts from the next call on.
std::int64_t PictovellServiceConsts::Config::UserHttpTimeOutLimitSecond() {
  return ConfigValue<std::int64_t>(Context::KeyUserHttpTimeOutLimitSeconds, DefaultUserHttpTimeOutLimitSeconds);
}
std::int64_t PictovellServiceConsts::Config::UserReportTimeLimitSeconds() {
  return ConfigValue<std::int64_t>(Context::KeyUserReportTimeLimitSeconds, DefaultUserReportTimeLimitSeconds);
}
std::int64_t PictovellServiceConsts::Config::GroupReportTimeLimitSeconds() {
  return ConfigValue<std::int64_t>(Context::KeyGroupReportTimeLimitSeconds, DefaultGroupReportTimeLimitSeconds);
}
std::int64_t PictovellServiceConsts::Config::MessageReportTimeLimitSeconds() {
  return ConfigValue<std::int64_t>(Context::KeyMessageReportTimeLimitSeconds, DefaultMessageReportTimeLimitSeconds);
}
// A configured list replaces the default one as a whole; the two are not merged. A configured
// empty list therefore gives no reasons at all.
std::vector<ReportReason> PictovellServiceConsts::Config::UserReportReasons() {
  return ConfigValue<std::vector<ReportReason>>(Context::KeyUserReportReasons, DefaultReportReasons());
}
std::vector<ReportReason> PictovellServiceConsts::Config::GroupReportReasons() {
  return ConfigValue<std::vector<ReportReason>>(Context::KeyGroupReportReasons, DefaultReportReasons());
}
std::vector<ReportReason> PictovellServiceConsts::Config::MessageReportReasons() {
  return ConfigValue<std::vector<ReportReason>>(Context::KeyMessageReportReasons, DefaultReportReasons());
}

PictovellService::PictovellService(PictovellServiceSettings settings)
    : PictovellService(std::make_unique<PictovellApiAdapter>(settings)) {}

// Takes ownership of the adapter. The other constructor delegates here, so logger and clock are
// set up in one place.
PictovellService::PictovellService(std::unique_ptr<IPictovellApiAdapter> adapter)
    : m_apiAdapter(std::move(adapter)),
      m_logger(Logger::Factory::Create<PictovellService>()),
      m_clock([] { return DateTimeUtils::GetCurrentEpochSeconds(); }) {}

// Callbacks and delayed retries hold their own copy of the flag's pointer, so they can still read
// it after the service is gone and return before touching a member.
PictovellService::~PictovellService() { *m_alive = false; }

void PictovellService::Start() {
  // The messages are registered together, so finding the first one means that an earlier Start has
  // registered them all.
  if (!QVErrorRepository::GetErrorMessage(Consts::Error::PictovellReportIsNotSubmitted)) {
    QVErrorRepository::RegisterError(
        {{Consts::Error::PictovellReportIsNotSubmitted, "Couldn't submit the report: \"{0}\""},
         {Consts::Error::PictovellUserStateIsNotFetched, "User state couldn't be fetched, using state : \"{0}\""},
         {Consts::Error::PictovellUserIsNotInformed, "Server is not set as informed about the incident : \"{0}\""}});
  }
  // The checks stand before anything is loaded or connected. When one fails, m_started stays
  // false, and Destroy then does nothing.
  if (!m_persistencyService) {
    m_logger.Fatal("Service dependency did not work for IPersistencyService");
    return;
  }
  if (!m_userService || !m_analyticsService) {
    m_logger.Fatal("Service dependency did not work for IAnalyticsService");
    return;
  }
  m_started = true;
  if (m_accountService) {
    // Calls wait for this run's sign-in, so that they carry a token the service accepts; when the
    // sign-in fails they go with the token held from before, if there is one.
    m_signedInHandler = IQVAccountService::AuthenticatedEvent::Handler(
        [this, alive = m_alive](IQVAccountService*, const QVAccountAuthenticateEventArgs&) {
          // The flag is read before any member, since the event may fire after the service has
          // been destroyed.
          if (*alive) ReleaseWaiting();
        });
    m_signInFailedHandler = IQVAccountService::AuthenticationFailedEvent::Handler(
        [this, alive = m_alive](IQVAccountService*, const QVAccountErrorEventArgs&) {
          // Without a held token the queue is left as it is, and its calls go on waiting for a
          // sign-in that succeeds.
          if (!*alive || m_accountService->GetQVAccountToken().empty()) return;
          m_logger.Warn("{0}", "The account sign-in failed; report calls go with the account token held from before");
          ReleaseWaiting();
        });
    // The handlers are kept as members because Destroy has to pass the same ones to the remove
    // calls.
    m_accountService->AddAuthenticated(m_signedInHandler);
    m_accountService->AddAuthenticationFailed(m_signInFailedHandler);
  }
  // The stored values are read before anything is sent, because the answers to the resent tags
  // below change the held state and the pending lists.
  m_userStateData = LoadUserState();
  m_reportedUsers = LoadMap(Consts::PersistencyReportedUsersInfo);
  m_reportedGroups = LoadMap(Consts::PersistencyReportedGroupsInfo);
  m_reportedMessages = LoadMap(Consts::PersistencyReportedMessagesInfo);
  LoadPendingTags();
  // The loop walks a copy, because an answer erases its tag from the member list and would
  // invalidate the iteration if it came during the loop.
  const std::vector<std::string> userTags = m_userIncidentTagsToInform;
  // One payload is stored for the whole list, so the resent tags share it.
  for (const std::string& tag : userTags) SetUserIncidentTagInformed(tag, m_userIncidentTagPayloadToInform);
  const std::vector<std::string> groupTags = m_groupIncidentTagsToInform;
  for (const std::string& tag : groupTags) SetGroupIncidentTagInformed(tag);
}

void PictovellService::Destroy() {
  // Without a completed Start the maps were never loaded, and saving them would replace the stored
  // report times with empty ones.
  if (!m_started) return;
  if (m_accountService) {
    m_accountService->RemoveAuthenticated(m_signedInHandler);
    m_accountService->RemoveAuthenticationFailed(m_signInFailedHandler);
  }
  // Queued calls are dropped here without running their callbacks. Incident tags are not lost by
  // this, since they are stored until acknowledged and go out at the next Start.
  m_waitingForSignIn.clear();
  SaveMap(m_reportedUsers, Consts::PersistencyReportedUsersInfo, Consts::Config::UserReportTimeLimitSeconds());
  SaveMap(m_reportedGroups, Consts::PersistencyReportedGroupsInfo, Consts::Config::GroupReportTimeLimitSeconds());
  SaveMap(m_reportedMessages, Consts::PersistencyReportedMessagesInfo,
          Consts::Config::MessageReportTimeLimitSeconds());
}

// ---- Reports ----

std::vector<ReportReason> PictovellService::GetReportUserReasons() { return Consts::Config::UserReportReasons(); }
std::vector<ReportReason> PictovellService::GetReportGroupReasons() { return Consts::Config::GroupReportReasons(); }
std::vector<ReportReason> PictovellService::GetReportMessageReasons() {
  return Consts::Config::MessageReportReasons();
}

namespace {

// Fills the parts that the three report requests share; the caller then adds the id of what is
// reported. The concrete type has to be named, as it cannot be deduced from the arguments.
template <class TRequest>
TRequest ReportRequest(const std::string& userId, const ReportReason& reason, const std::string& language) {
  TRequest request(userId, Consts::SdkVersion);
  request.reportingReasonId = reason.id;
  request.reportingReason = reason.userText;
  request.language = language.empty() ? ApplicationInfo::CurrentLocale() : language;
  return request;
}

}  // namespace

void PictovellService::ReportUser(const std::string& reportedUserId, const ReportReason& reason,
                                  const std::string& language, SuccessCallback successCallback,
                                  ErrorCallback errorCallback) {
  // The request is built before the wait for the sign-in, so it carries the user id held at the
  // time of the call, even if it is sent later.
  auto request = ReportRequest<Pictovell::ReportUserRequest>(UserId(), reason, language);
  request.reportedUserId = reportedUserId;
  WhenSignedIn([=, this] {
    m_apiAdapter->SubmitUserReport(
        request,
        [this, alive = m_alive, reportedUserId, reason, successCallback](const Pictovell::ReportUserResponse&) {
          if (!*alive) return;
          // Stamped before the success callback, so a CanReportUser asked from within that
          // callback already counts this report. A failed report leaves no stamp and can be
          // repeated at once.
          StampReport(m_reportedUsers, Consts::PersistencyReportedUsersInfo, reportedUserId,
                      Consts::Config::UserReportTimeLimitSeconds());
          if (successCallback) successCallback();
          m_analyticsService->TrackEvent(Consts::Analytics::ReportUserComplaints,
                                         {{Consts::Analytics::ReportedUserId, reportedUserId},
                                          {Consts::Analytics::ReasonId, reason.id},
                                          {Consts::Analytics::OtherDetails, reason.userText}});
        },
        [errorCallback](const RestErrorResponse& error) {
          // No alive check is needed, as only the captured callback is used and no member. An
          // empty callback is allowed, and the error code is then not passed on.
          if (errorCallback) errorCallback(error.errorCode);
        },
        ResponseValidation::Skip);
  });
}

void PictovellService::ReportGroup(const std::string& reportedGroupId, const ReportReason& reason,
                                   const std::string& language, SuccessCallback successCallback,
                                   ErrorCallback errorCallback) {
  auto request = ReportRequest<Pictovell::ReportGroupRequest>(UserId(), reason, language);
  // Follows the same path as ReportUser, with its own map, storage key and time limit, so
  // reporting a user does not hold back a report of a group.
  request.reportedGroupId = reportedGroupId;
  WhenSignedIn([=, this] {
    m_apiAdapter->SubmitGroupReport(
        request,
        [this, alive = m_alive, reportedGroupId, reason, successCallback](const Pictovell::ReportGroupResponse&) {
          if (!*alive) return;
          StampReport(m_reportedGroups, Consts::PersistencyReportedGroupsInfo, reportedGroupId,
                      Consts::Config::GroupReportTimeLimitSeconds());
          if (successCallback) successCallback();
          m_analyticsService->TrackEvent(Consts::Analytics::ReportGroupComplaints,
                                         {{Consts::Analytics::ReportedGroupId, reportedGroupId},
                                          {Consts::Analytics::ReasonId, reason.id},
                                          {Consts::Analytics::OtherDetails, reason.userText}});
        },
        [errorCallback](const RestErrorResponse& error) {
          if (errorCallback) errorCallback(error.errorCode);
        },
        ResponseValidation::Skip);
  });
}

void PictovellService::ReportMessage(const std::string& reportedMessageId, const ReportReason& reason,
                                     const std::string& groupId, const std::string& language,
                                     const PictovellPayload& payload, SuccessCallback successCallback,
                                     ErrorCallback errorCallback) {
  auto request = ReportRequest<Pictovell::ReportMessageRequest>(UserId(), reason, language);
  request.reportedMessageId = reportedMessageId;
  request.groupId = groupId;
  // Group id and payload travel in the request only; the report time is kept under the message id
  // alone.
  request.payload = payload;
  WhenSignedIn([=, this] {
    m_apiAdapter->SubmitMessageReport(
        request,
        [this, alive = m_alive, reportedMessageId, reason, successCallback](const Pictovell::ReportMessageResponse&) {
          if (!*alive) return;
          StampReport(m_reportedMessages, Consts::PersistencyReportedMessagesInfo, reportedMessageId,
                      Consts::Config::MessageReportTimeLimitSeconds());
          if (successCallback) successCallback();
          m_analyticsService->TrackEvent(Consts::Analytics::ReportMessageComplaints,
                                         {{Consts::Analytics::ReportedMessageId, reportedMessageId},
                                          {Consts::Analytics::ReasonId, reason.id},
                                          {Consts::Analytics::OtherDetails, reason.userText}});
        },
        [errorCallback](const RestErrorResponse& error) {
          if (errorCallback) errorCallback(error.errorCode);
        },
        ResponseValidation::Skip);
  });
}

bool PictovellService::CanReportUser(const std::string& reportedUserId) {
  return CanReport(m_reportedUsers, reportedUserId, Consts::Config::UserReportTimeLimitSeconds());
}
bool PictovellService::CanReportGroup(const std::string& reportedGroupId) {
  return CanReport(m_reportedGroups, reportedGroupId, Consts::Config::GroupReportTimeLimitSeconds());
}
bool PictovellService::CanReportMessage(const std::string& reportedMessageId) {
  return CanReport(m_reportedMessages, reportedMessageId, Consts::Config::MessageReportTimeLimitSeconds());
}

// An id without a stamp may be reported, and a stamped one again once the full limit has passed.
// With a limit of 3600 and a stamp of 1000, second 4599 gives 3599 and false, while second 4600
// gives 3600 and true.
bool PictovellService::CanReport(const StampMap& map, const std::string& id, std::int64_t limitSeconds) const {
  const auto found = map.find(id);
  return found == map.end() || Now() - found->second >= limitSeconds;
}

void PictovellService::StampReport(StampMap& map, const char* key, const std::string& id,
                                   std::int64_t limitSeconds) {
  // A second report of the same id overwrites the older time, so the wait starts anew. SaveMap
  // then also removes the other ids whose limit has passed.
  map[id] = Now();
  SaveMap(map, key, limitSeconds);
}

// ---- The player's state ----

void PictovellService::GetUserState(UserStateCallback stateCallback, const PictovellPayload& payload) {
  if (m_userStateData) {
    // The player has already confirmed this warning, but the server has not acknowledged it yet.
    // The state is shown as informed and CLEAR, so that the same warning does not come up again in
    // the meantime.
    if (m_userStateData->IsWarned() && Contains(m_userIncidentTagsToInform, m_userStateData->incidentTag)) {
      m_userStateData = UserStateData(m_userStateData->incidentTag, true, m_userStateData->reasonId,
                                      Consts::State::Clear, m_userStateData->expireTimestamp);
    }
    // The held state is given out at once, and the server's answer follows through the same
    // callback. A caller must therefore be ready to be called twice for one request.
    if (stateCallback) stateCallback(*m_userStateData);
  }
  Pictovell::UserStateRequest request(UserId(), Consts::SdkVersion);
  request.payload = payload;
  SyncUserStateDataWithServer(std::move(stateCallback), request);
}

void PictovellService::SyncUserStateDataWithServer(UserStateCallback stateCallback,
                                                   const Pictovell::UserStateRequest& request) {
  // One sync runs at a time, and its waits between retries count as part of it. A call made
  // meanwhile returns here without sending a request.
  if (m_isUserStateDataSyncInProgress) return;
  m_isUserStateDataSyncInProgress = true;
  // From here on a state is held, with CLEAR standing in until the server has answered.
  if (!m_userStateData) m_userStateData = UserStateData(Consts::State::Clear, std::nullopt);
  WhenSignedIn([=, this] {
    m_apiAdapter->GetUserState(
        request,
        [this, alive = m_alive, stateCallback](const Pictovell::UserStateResponse& response) {
          if (!*alive) return;
          m_isUserStateDataSyncInProgress = false;
          // Success resets the failure count, so the next series of failures starts again with the
          // first delay.
          m_userStateDataSyncIndex = 0;
          m_userStateData = UserStateData(response.incidentTag, response.isInformed, response.reasonId, response.state,
                                          response.expireTimeStamp);
          // Saved before the callback runs, so the stored state already matches what the caller is
          // told.
          SaveUserState();
          if (stateCallback) stateCallback(*m_userStateData);
        },
        [this, alive = m_alive, stateCallback, request](const RestErrorResponse& error) {
          if (!*alive) return;
          // The count is read before it is raised at the end of this handler: the first failure
          // picks the delay for 0, the second the one for 1.
          const int delay = Consts::GetCoolDownDurationSeconds(m_userStateDataSyncIndex);
          LogRetry(m_logger, error, "syncUserStateData failed. Will try again in {0} secs. Details: {1} ", delay);
          AfterGameSeconds(delay, [this, stateCallback, request] {
            // The flag stays set during the wait, which keeps other calls out. It has to be
            // cleared right before the retry, or the guard at the top would turn the retry away.
            m_isUserStateDataSyncInProgress = false;
            SyncUserStateDataWithServer(stateCallback, request);
          });
          ++m_userStateDataSyncIndex;
        },
        ResponseValidation::Skip);
  });
}

// Acts only on a state that is neither CLEAR nor already informed, and only once for a tag: while
// the tag is pending, the retry chain already under way takes care of it.
void PictovellService::SetUserInformed(const PictovellPayload& payload) {
  if (!m_userStateData || m_userStateData->IsClear()) {
    m_logger.Info("No need to inform user about CLEAR state");
    return;
  }
  if (m_userStateData->IsInformed()) {
    m_logger.Info("User has already informed about state, incident tag: {0} ",
                  m_userStateData->incidentTag.value_or(""));
    return;
  }
  const std::string tag = m_userStateData->incidentTag.value_or("");
  if (Contains(m_userIncidentTagsToInform, tag)) return;
  // Tag and payload are stored before the request goes out, so that a game closed before the
  // answer sends them again at its next Start.
  m_userIncidentTagsToInform.push_back(tag);
  // There is a single payload for all pending tags, so the newest one replaces the one before it
  // in storage. A request already made keeps its own copy.
  m_userIncidentTagPayloadToInform = payload;
  SaveUserTags();
  SetUserIncidentTagInformed(tag, payload);
}

// Used for a fresh confirmation, for a retry and for the tags left over from an earlier run. It
// leaves the pending list alone until the server answers.
void PictovellService::SetUserIncidentTagInformed(const std::string& tag, const PictovellPayload& payload) {
  Pictovell::UserInformedRequest request(UserId(), Consts::SdkVersion);
  request.incidentTag = tag;
  request.payload = payload;
  WhenSignedIn([=, this] {
    m_apiAdapter->SetUserInformed(
        request,
        [this, alive = m_alive, tag](const Pictovell::UserInformedResponse& response) {
          if (!*alive) return;
          const auto pending = std::find(m_userIncidentTagsToInform.begin(), m_userIncidentTagsToInform.end(), tag);
          // The tag may be gone already when two requests for it were under way, and erasing the
          // end iterator would be undefined.
          if (pending != m_userIncidentTagsToInform.end()) {
            m_userIncidentTagsToInform.erase(pending);
            // The payload is kept as long as a tag needs it. With a and b pending, the answer for
            // a leaves the payload in place, and the one for b clears it.
            if (m_userIncidentTagsToInform.empty()) m_userIncidentTagPayloadToInform = std::nullopt;
            SaveUserTags();
          }
          // The informed answer carries no reason id, so the one from the held state is taken over
          // before that state is replaced.
          std::optional<std::string> reason = m_userStateData ? m_userStateData->reasonId : std::nullopt;
          m_userStateData = UserStateData(response.incidentTag, true, reason, response.newState,
                                          response.expireTimeStamp);
          m_analyticsService->TrackEvent(Consts::Analytics::ReportUserState,
                                         {{Consts::Analytics::ActionType, std::string(Consts::Analytics::GetInformed)},
                                          {Consts::Analytics::PrevState, response.previousState},
                                          {Consts::Analytics::NewState, response.newState},
                                          {Consts::Analytics::ReasonId, m_userStateData->reasonId}});
        },
        [this, alive = m_alive, tag, payload](const RestErrorResponse& error) {
          if (!*alive) return;
          // Each tag has its own failure count, which operator[] starts at 0, so one tag's
          // failures do not lengthen another's delay.
          int& count = m_userIncidentTagsInformIndexes[tag];
          const int delay = Consts::GetCoolDownDurationSeconds(count);
          LogRetry(m_logger, error, "setUserIncidentTagInformed failed. Will try again in {0} secs. Details: {1} ", delay);
          AfterGameSeconds(delay, [this, tag, payload] { SetUserIncidentTagInformed(tag, payload); });
          ++count;
        },
        ResponseValidation::Skip);
  });
}

// ---- Den states ----

void PictovellService::GetGroupState(const std::string& groupId, GroupStateCallback stateCallback) {
  // A group's state is fetched once and answered from memory afterwards, unlike the player's,
  // which is synced on each request.
  const auto held = m_groupStateData.find(groupId);
  if (held == m_groupStateData.end()) {
    Pictovell::GroupStateRequest request(UserId(), Consts::SdkVersion);
    request.groupId = groupId;
    SyncGroupStateDataWithServer(std::move(stateCallback), request);
    return;
  }
  // A reference into the map, so the change to CLEAR below is kept for later calls as well and is
  // not just shown to this caller.
  GroupStateData& state = held->second;
  if (state.IsWarned() && Contains(m_groupIncidentTagsToInform, state.incidentTag))
    state = GroupStateData(state.incidentTag, true, state.reasonId, Consts::State::Clear, state.groupId);
  if (stateCallback) stateCallback(state);
}

void PictovellService::SyncGroupStateDataWithServer(GroupStateCallback stateCallback,
                                                    const Pictovell::GroupStateRequest& request) {
  // The flag and the failure count are shared by all groups: while one group's sync is under way,
  // retries included, a call for another group returns here without sending.
  if (m_isGroupStateDataSyncInProgress) return;
  m_isGroupStateDataSyncInProgress = true;
  WhenSignedIn([=, this] {
    m_apiAdapter->GetGroupState(
        request,
        [this, alive = m_alive, stateCallback, groupId = request.groupId](const Pictovell::GroupStateResponse& response) {
          if (!*alive) return;
          m_isGroupStateDataSyncInProgress = false;
          m_groupStateDataSyncIndex = 0;
          GroupStateData state(response.incidentTag, response.isInformed, response.reasonId, response.state, groupId);
          // Filed under the id taken from the request. From now on GetGroupState finds this entry
          // and does not ask the server again.
          m_groupStateData[groupId] = state;
          if (stateCallback) stateCallback(state);
        },
        [this, alive = m_alive, stateCallback, request](const RestErrorResponse& error) {
          if (!*alive) return;
          const int delay = Consts::GetCoolDownDurationSeconds(m_groupStateDataSyncIndex);
          LogRetry(m_logger, error, "syncGroupStateData failed. Will try again in {0} secs. Details: {1} ", delay);
          AfterGameSeconds(delay, [this, stateCallback, request] {
            // Cleared just before the retry, as in the player's sync, since the retry passes
            // through the same guard.
            m_isGroupStateDataSyncInProgress = false;
            SyncGroupStateDataWithServer(stateCallback, request);
          });
          ++m_groupStateDataSyncIndex;
        },
        ResponseValidation::Skip);
  });
}

void PictovellService::SetGroupInformed(const std::string& groupId) {
  // Handled apart from an unknown id, because the message below names the first held group and
  // needs the map to have one.
  if (m_groupStateData.empty()) {
    m_logger.Error("SetGroupInformed is called for group id:{0}, but groupStateData is null.", groupId);
    return;
  }
  const auto held = m_groupStateData.find(groupId);
  if (held == m_groupStateData.end()) {
    m_logger.Error("SetGroupInformed is called for group id:{0}, but groupStateData is fetched for another group:{1}",
                   groupId, m_groupStateData.begin()->first);
    return;
  }
  const GroupStateData& state = held->second;
  if (state.IsClear()) {
    m_logger.Info("No need to inform group about CLEAR state");
    return;
  }
  if (state.IsInformed()) {
    m_logger.Info("Group has already informed about state, incident tag: {0} ", state.incidentTag.value_or(""));
    return;
  }
  // A copy and not a reference, because the answer replaces the held state from which the tag
  // comes.
  const std::string tag = state.incidentTag.value_or("");
  // The list holds a tag only once, so the single erase on success removes it completely.
  if (!Contains(m_groupIncidentTagsToInform, tag)) {
    m_groupIncidentTagsToInform.push_back(tag);
    SaveGroupTags();
  }
  SetGroupIncidentTagInformed(tag);
}

void PictovellService::SetGroupIncidentTagInformed(const std::string& tag) {
  Pictovell::GroupInformedRequest request(UserId(), Consts::SdkVersion);
  request.incidentTag = tag;
  WhenSignedIn([=, this] {
    m_apiAdapter->SetGroupInformed(
        request,
        [this, alive = m_alive, tag](const Pictovell::GroupInformedResponse& response) {
          if (!*alive) return;
          const auto pending = std::find(m_groupIncidentTagsToInform.begin(), m_groupIncidentTagsToInform.end(), tag);
          if (pending != m_groupIncidentTagsToInform.end()) {
            m_groupIncidentTagsToInform.erase(pending);
            SaveGroupTags();
          }
          // The den whose state carries the tag; a tag resent at start may belong to none held yet,
          // and then only the pending list changes.
          std::optional<std::string> reason;
          // The answer names no group, so the state is found by its tag. A state without a tag
          // compares unequal and is passed over. When none matches, the reason in the event stays
          // empty.
          for (auto& [groupId, state] : m_groupStateData) {
            if (state.incidentTag != tag) continue;
            reason = state.reasonId;
            state = GroupStateData(response.incidentTag, true, reason, response.newState, groupId);
            break;
          }
          m_analyticsService->TrackEvent(Consts::Analytics::ReportGroupState,
                                         {{Consts::Analytics::ActionType, std::string(Consts::Analytics::GetInformed)},
                                          {Consts::Analytics::PrevState, response.previousState},
                                          {Consts::Analytics::NewState, response.newState},
                                          {Consts::Analytics::ReasonId, reason}});
        },
        [this, alive = m_alive, tag](const RestErrorResponse& error) {
          if (!*alive) return;
          int& count = m_groupIncidentTagsInformIndexes[tag];
          const int delay = Consts::GetCoolDownDurationSeconds(count);
          LogRetry(m_logger, error, "setGroupIncidentTagInformed failed. Will try again in {0} secs. Details: {1} ", delay);
          AfterGameSeconds(delay, [this, tag] { SetGroupIncidentTagInformed(tag); });
          ++count;
        },
        ResponseValidation::Skip);
  });
}

// Sends at once without an account service, or when this run's sign-in is settled and a token is
// held. Otherwise the call is queued, also when the token has become empty after an earlier
// sign-in.
void PictovellService::WhenSignedIn(std::function<void()> send) {
  if (!m_accountService || (m_signedIn && !m_accountService->GetQVAccountToken().empty())) {
    send();
    return;
  }
  m_waitingForSignIn.push_back(std::move(send));
}

void PictovellService::ReleaseWaiting() {
  m_signedIn = true;
  // The queue is emptied before its calls run. WhenSignedIn may put a call back when there is no
  // token, and it must then land in the member and not in the vector being walked. The flag is set
  // first, as no call would pass otherwise.
  std::vector<std::function<void()>> waiting = std::exchange(m_waitingForSignIn, {});
  for (std::function<void()>& send : waiting) WhenSignedIn(std::move(send));
}

// Wraps the action in the alive check, which is why the retry lambdas passed in capture this
// without a check of their own.
void PictovellService::AfterGameSeconds(int seconds, std::function<void()> action) {
  SceneAttachment::AttachRoutine(
      DelayedActionWithRegularWait(static_cast<double>(seconds), [alive = m_alive, action = std::move(action)] {
        if (*alive) action();
      }));
}

// ---- Stored values ----

PictovellService::StampMap PictovellService::LoadMap(const char* key) {
  StampMap map;
  const std::string text = m_persistencyService->GetString(key, "");
  // Nothing stored is the normal first run, so it is neither logged nor written back.
  if (text.empty()) return map;
  // With exceptions turned off, text that does not parse gives a discarded value, which is not an
  // object and so ends in the branch below.
  const Json json = Json::parse(text, nullptr, false);
  if (!json.is_object()) {
    m_logger.Error("The stored value {0} does not read; it starts empty", key);
    WriteMap(map, key);
    return map;
  }
  // A stamp is a report's Unix second; one that is no whole number within the range of dates is
  // dropped (that id may be reported again), so that no age reckoned from it overflows.
  std::size_t dropped = 0;
  for (const auto& [id, stamp] : json.items()) {
    const std::optional<std::int64_t> second = JsonIntegerOf<std::int64_t>(stamp);
    // The empty case is tested first, as reading an empty optional is undefined. A stamp of -5 is
    // dropped, while 0 and the maximum itself are kept.
    if (!second || *second < 0 || *second > Consts::MaxStoredTimestamp) {
      ++dropped;
      continue;
    }
    map[id] = *second;
  }
  if (dropped > 0) {
    m_logger.Error("The stored value {0} does not read for {1} id(s); their report times are dropped", key, dropped);
    // Stored back now, not at Destroy, which a quitting game does not always reach.
    WriteMap(map, key);
  }
  return map;
}

// Prunes the map it is given, not just the stored copy. The test matches the one in CanReport, so
// a removed id is one that could be reported again anyway. With a limit of 0 even a fresh stamp
// goes, as 0 >= 0.
void PictovellService::SaveMap(StampMap& map, const char* key, std::int64_t limitSeconds) {
  // Entries whose time limit has passed no longer matter.
  const std::int64_t now = Now();
  std::erase_if(map, [&](const auto& entry) { return now - entry.second >= limitSeconds; });
  WriteMap(map, key);
}

void PictovellService::WriteMap(const StampMap& map, const char* key) {
  // Starts as an object so that an empty map is written as {}. A default Json would be written as
  // null, which LoadMap reports as unreadable.
  Json json = Json::object();
  for (const auto& [id, stamp] : map) json[id] = stamp;
  m_persistencyService->SetString(key, json.dump(), PreferenceFlush::Now);
}

// Returns a state in each case: the stored one if it reads in full, otherwise a CLEAR one. A
// single member of the wrong type rejects the whole value, so no half-read state is used.
std::optional<UserStateData> PictovellService::LoadUserState() {
  const UserStateData fresh(Consts::State::Clear, std::nullopt);
  const std::string text = m_persistencyService->GetString(Consts::PersistencyUserStateData, "");
  if (text.empty()) return fresh;
  const Json json = Json::parse(text, nullptr, false);
  try {
    // The state name is the one member that must be there; the others may be missing or null.
    if (json.is_object() && json.contains("state") && json["state"].is_string()) {
      std::optional<std::int64_t> expire;
      if (json.contains("expireTimestamp") && !json["expireTimestamp"].is_null())
        expire = ReadJsonInteger<std::int64_t>(json["expireTimestamp"], "expireTimestamp");
      // A value other than true or false makes get throw, and the stored state then counts as
      // unreadable.
      const bool informed = json.contains("isInformed") && !json["isInformed"].is_null() &&
                            json["isInformed"].get<bool>();
      return UserStateData(OptionalText(json, "incidentTag"), informed, OptionalText(json, "reasonId"),
                           json["state"].get<std::string>(), expire);
    }
  } catch (const JsonIntegerError& error) {
    // Kept apart from the general case so that the log tells what was wrong with the timestamp.
    m_logger.Error("The stored value {0} does not read ({1}); the state starts CLEAR", Consts::PersistencyUserStateData,
                   error.what());
    WriteUserState(fresh);
    return fresh;
  } catch (const std::exception&) {
  }
  m_logger.Error("The stored value {0} does not read; the state starts CLEAR", Consts::PersistencyUserStateData);
  // The state the service holds now, stored back at once (the server's next answer replaces it).
  WriteUserState(fresh);
  return fresh;
}

void PictovellService::SaveUserState() {
  // Without a held state nothing is written, and the stored value stays as it was.
  if (m_userStateData) WriteUserState(*m_userStateData);
}

void PictovellService::WriteUserState(const UserStateData& state) {
  // Absent members are written as null, which LoadUserState reads back as absent. The keys have to
  // match the ones it looks up.
  const Json json = {{"incidentTag", Nullable(state.incidentTag)},
                     {"isInformed", state.informed},
                     {"reasonId", Nullable(state.reasonId)},
                     {"state", state.state},
                     {"expireTimestamp", state.expireTimestamp ? Json(*state.expireTimestamp) : Json(nullptr)}};
  m_persistencyService->SetString(Consts::PersistencyUserStateData, json.dump(), PreferenceFlush::Now);
}

namespace {

// Tells an empty list from an unreadable one: empty text gives an empty list, while broken text or
// a single element that is not a string gives nullopt. For example, ["a", 5] is refused whole, and
// a is not kept.
std::optional<std::vector<std::string>> TagList(const std::string& text) {
  if (text.empty()) return std::vector<std::string>{};
  const Json json = Json::parse(text, nullptr, false);
  if (!json.is_array()) return std::nullopt;
  std::vector<std::string> tags;
  for (const Json& tag : json) {
    if (!tag.is_string()) return std::nullopt;
    tags.push_back(tag.get<std::string>());
  }
  return tags;
}

}  // namespace

void PictovellService::LoadPendingTags() {
  // A value that does not read starts empty and is stored back so at once.
  const auto userTags = TagList(m_persistencyService->GetString(Consts::PersistencyUserIncidentTagsToInform, ""));
  // One flag covers both the tags and their payload, because SaveUserTags writes the two together.
  bool userTagsRead = true;
  if (!userTags) {
    m_logger.Error("The stored value {0} does not read; it starts empty", Consts::PersistencyUserIncidentTagsToInform);
    userTagsRead = false;
  }
  m_userIncidentTagsToInform = userTags.value_or(std::vector<std::string>{});

  const std::string payloadText = m_persistencyService->GetString(Consts::PersistencyUserIncidentTagPayloadToInform, "");
  // Stands when nothing is stored, and also when the stored payload turns out to be unreadable.
  m_userIncidentTagPayloadToInform = Json::object();
  if (!payloadText.empty()) {
    const Json payload = Json::parse(payloadText, nullptr, false);
    // A stored null means that no payload was held, which differs from the empty object. Text that
    // does not parse is neither of the two and goes to the error branch.
    if (payload.is_object() || payload.is_null()) {
      m_userIncidentTagPayloadToInform = payload.is_null() ? PictovellPayload() : PictovellPayload(payload);
    } else {
      m_logger.Error("The stored value {0} does not read; it starts empty",
                     Consts::PersistencyUserIncidentTagPayloadToInform);
      userTagsRead = false;
    }
  }
  // Runs after both values have been set, so the repair of one writes the other back as it was
  // read. An earlier call would store a payload not loaded yet.
  if (!userTagsRead) SaveUserTags();

  const auto groupTags = TagList(m_persistencyService->GetString(Consts::PersistencyGroupIncidentTagsToInform, ""));
  // The list is set before the check, so that SaveGroupTags below stores the empty one.
  m_groupIncidentTagsToInform = groupTags.value_or(std::vector<std::string>{});
  if (!groupTags) {
    m_logger.Error("The stored value {0} does not read; it starts empty",
                   Consts::PersistencyGroupIncidentTagsToInform);
    SaveGroupTags();
  }
}

void PictovellService::SaveUserTags() {
  m_persistencyService->SetString(Consts::PersistencyUserIncidentTagsToInform, Json(m_userIncidentTagsToInform).dump(),
                                  PreferenceFlush::Now);
  // The absent payload is written as the text null and not as an empty string, which
  // LoadPendingTags would read back as an empty object.
  m_persistencyService->SetString(
      Consts::PersistencyUserIncidentTagPayloadToInform,
      m_userIncidentTagPayloadToInform ? m_userIncidentTagPayloadToInform->dump() : std::string("null"),
      PreferenceFlush::Now);
}

void PictovellService::SaveGroupTags() {
  m_persistencyService->SetString(Consts::PersistencyGroupIncidentTagsToInform,
                                  Json(m_groupIncidentTagsToInform).dump(), PreferenceFlush::Now);
}

// Gives an empty id when there is no user service.
std::string PictovellService::UserId() const { return m_userService ? m_userService->GetUserId() : std::string(); }

// Report times and their ages are both taken from this one clock, in seconds, so they can be
// subtracted directly.
std::int64_t PictovellService::Now() const { return m_clock(); }

}  // namespace ashvale
