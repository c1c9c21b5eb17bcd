#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/IAnalyticsService.h"
#include "app/IPersistencyService.h"
#include "app/IPictovellService.h"
#include "app/IQVAccountService.h"
#include "app/IUserService.h"
#include "backend/PictovellApiAdapter.h"
#include "core/AbstractService.h"
#include "net/Logger.h"

namespace ashvale {

// The report service. Reports are sent once (the caller asks CanReport... first); a successful
// report stamps its id, and an id may be reported again once its time limit has passed. The
// player's state is kept across runs; a den's state is kept in memory per den id. State fetches and
// informed calls that fail are retried after 60, 300 and then every 600 s of game time; informed
// tags still pending at exit are resent at the next start. Every stored value is a JSON text in the
// preferences, flushed at once; one that does not read starts fresh (logged) and what was read of it
// is stored back at once, so that the next start reads it without the error. With an account
// service, no call goes out before this run's sign-in has given the account token the report
// service checks: calls made before wait, in order, and go once it succeeded (or, when it failed,
// with the token held from an earlier run; without any token they keep waiting).
class PictovellService final : public AbstractService, public IPictovellService {
 public:
  using Clock = std::function<std::int64_t()>;

  // Over the engine's web requests.
  explicit PictovellService(PictovellServiceSettings settings);
  // Over a caller's adapter (tests).
  explicit PictovellService(std::unique_ptr<IPictovellApiAdapter> adapter);
  ~PictovellService() override;

  std::vector<ServiceDependency> Dependencies() override {
    return {ServiceDependency::Of<IPersistencyService>(m_persistencyService),
            ServiceDependency::Of<IUserService>(m_userService),
            ServiceDependency::Of<IAnalyticsService>(m_analyticsService),
            ServiceDependency::Of<IQVAccountService>(m_accountService)};
  }
  void Awake() override {}
  void Start() override;
  void Destroy() override;

  std::vector<ReportReason> GetReportUserReasons() override;
  void ReportUser(const std::string& reportedUserId, const ReportReason& reason, const std::string& language,
                  SuccessCallback successCallback, ErrorCallback errorCallback) override;
  bool CanReportUser(const std::string& reportedUserId) override;
  void GetUserState(UserStateCallback stateCallback, const PictovellPayload& payload) override;
  void SetUserInformed(const PictovellPayload& payload) override;
  std::vector<ReportReason> GetReportGroupReasons() override;
  void ReportGroup(const std::string& reportedGroupId, const ReportReason& reason, const std::string& language,
                   SuccessCallback successCallback, ErrorCallback errorCallback) override;
  bool CanReportGroup(const std::string& reportedGroupId) override;
  void GetGroupState(const std::string& groupId, GroupStateCallback stateCallback) override;
  void SetGroupInformed(const std::string& groupId) override;
  std::vector<ReportReason> GetReportMessageReasons() override;
  void ReportMessage(const std::string& reportedMessageId, const ReportReason& reason, const std::string& groupId,
                     const std::string& language, const PictovellPayload& payload, SuccessCallback successCallback,
                     ErrorCallback errorCallback) override;
  bool CanReportMessage(const std::string& reportedMessageId) override;

  // Tests set what the locator fills (without an account service calls go at once), and the clock
  // of the report stamps.
  void SetDependencies(IPersistencyService* persistency, IUserService* user, IAnalyticsService* analytics,
                       IQVAccountService* account = nullptr) {
    m_persistencyService = persistency;
    m_userService = user;
    m_analyticsService = analytics;
    m_accountService = account;
  }
  void SetClock(Clock clock) { m_clock = std::move(clock); }

  const std::optional<UserStateData>& HeldUserState() const { return m_userStateData; }
  const std::vector<std::string>& PendingUserTags() const { return m_userIncidentTagsToInform; }
  const std::vector<std::string>& PendingGroupTags() const { return m_groupIncidentTagsToInform; }

 private:
  using StampMap = std::map<std::string, std::int64_t>;

  void SyncUserStateDataWithServer(UserStateCallback stateCallback, const Pictovell::UserStateRequest& request);
  void SyncGroupStateDataWithServer(GroupStateCallback stateCallback, const Pictovell::GroupStateRequest& request);
  void SetUserIncidentTagInformed(const std::string& tag, const PictovellPayload& payload);
  void SetGroupIncidentTagInformed(const std::string& tag);
  // Runs the call now when it may go, else once the sign-in allows it.
  void WhenSignedIn(std::function<void()> send);
  // The sign-in is over: the waiting calls go, in order.
  void ReleaseWaiting();
  // Runs the action after the seconds of game time, unless the service is gone by then.
  void AfterGameSeconds(int seconds, std::function<void()> action);

  bool CanReport(const StampMap& map, const std::string& id, std::int64_t limitSeconds) const;
  void StampReport(StampMap& map, const char* key, const std::string& id, std::int64_t limitSeconds);
  void SaveMap(StampMap& map, const char* key, std::int64_t limitSeconds);
  void WriteMap(const StampMap& map, const char* key);
  StampMap LoadMap(const char* key);
  std::optional<UserStateData> LoadUserState();
  void SaveUserState();
  void WriteUserState(const UserStateData& state);
  void LoadPendingTags();
  void SaveUserTags();
  void SaveGroupTags();
  std::string UserId() const;
  std::int64_t Now() const;

  std::unique_ptr<IPictovellApiAdapter> m_apiAdapter;
  Logger& m_logger;
  Clock m_clock;
  std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
  bool m_started = false;

  StampMap m_reportedUsers;
  StampMap m_reportedGroups;
  StampMap m_reportedMessages;
  std::optional<UserStateData> m_userStateData;
  // The last known state of each den fetched in this run.
  std::map<std::string, GroupStateData> m_groupStateData;
  std::vector<std::string> m_userIncidentTagsToInform;
  PictovellPayload m_userIncidentTagPayloadToInform;
  std::vector<std::string> m_groupIncidentTagsToInform;
  // Calls made before the sign-in allowed them.
  std::vector<std::function<void()>> m_waitingForSignIn;
  bool m_signedIn = false;
  IQVAccountService::AuthenticatedEvent::Handler m_signedInHandler;
  IQVAccountService::AuthenticationFailedEvent::Handler m_signInFailedHandler;
  int m_userStateDataSyncIndex = 0;
  int m_groupStateDataSyncIndex = 0;
  bool m_isUserStateDataSyncInProgress = false;
  bool m_isGroupStateDataSyncInProgress = false;
  std::map<std::string, int> m_userIncidentTagsInformIndexes;
  std::map<std::string, int> m_groupIncidentTagsInformIndexes;

  IPersistencyService* m_persistencyService = nullptr;
  IUserService* m_userService = nullptr;
  IAnalyticsService* m_analyticsService = nullptr;
  IQVAccountService* m_accountService = nullptr;
};

}  // namespace ashvale
