/*
 * Two doubles that let a test play the report service and the server clock by setting public
 * fields. In the first, each report is recorded and then passed to Finish, which answers according
 * to outcome, while state requests are answered from held or groups. A user state can also arrive
 * later through Answer, which goes to the callback kept from the last GetUserState. The clock
 * double keeps only a dirty flag and an offset, and its timer calls do nothing.
 */
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/IPictovellService.h"
#include "core/AbstractService.h"
#include "core/DateTimeUtils.h"
#include "core/ITimerService.h"

namespace testing_support {

// The report service as the report manager and the moderation dialogs see it: the held state is
// answered at once on each state request, which counts as a fetch; a fetch's later answer is
// delivered by Answer. Reports, informed calls and the reasons asked for are recorded.
class PictovellServiceDouble final : public ashvale::AbstractService, public ashvale::IPictovellService {
 public:
  void Awake() override {}
  void Start() override {}
  void Destroy() override {}

  std::vector<ReportReason> GetReportUserReasons() override { return userReasons; }
  void ReportUser(const std::string& id, const ReportReason& reason, const std::string& language,
                  SuccessCallback success, ErrorCallback failure) override {
    // The last field, the group id, stays empty for user and group reports; only message reports
    // fill it.
    reports.push_back({"user", id, reason, language, ""});
    Finish(std::move(success), std::move(failure));
  }
  // Only the presence of the id counts, not the bool stored with it: an entry of false blocks a
  // report just as true does. Reporting does not add the id, so the test fills the map, which
  // users, groups and messages share.
  bool CanReportUser(const std::string& id) override { return !reported.contains(id); }
  void GetUserState(UserStateCallback callback, const PictovellPayload&) override {
    ++userFetches;
    // Kept even when held answers at once, so the caller can be called twice: now with the held
    // state and again from Answer. A newer request replaces the callback, and the earlier caller
    // gets no later answer.
    pending = callback;
    if (held && callback) callback(*held);
  }
  void SetUserInformed(const PictovellPayload&) override {
    ++userInformed;
    // Later state requests then see the user as informed. With no state held, only the counter
    // changes.
    if (held) held->informed = true;
  }
  std::vector<ReportReason> GetReportGroupReasons() override { return groupReasons; }
  void ReportGroup(const std::string& id, const ReportReason& reason, const std::string& language,
                   SuccessCallback success, ErrorCallback failure) override {
    reports.push_back({"group", id, reason, language, ""});
    Finish(std::move(success), std::move(failure));
  }
  bool CanReportGroup(const std::string& id) override { return !reported.contains(id); }
  void GetGroupState(const std::string& groupId, GroupStateCallback callback) override {
    groupFetches.push_back(groupId);
    const auto found = groups.find(groupId);
    // A group missing from the map gets no callback at all, and Answer does not serve groups, so
    // such a request stays open; the fetch is still recorded.
    if (found != groups.end() && callback) callback(found->second);
  }
  void SetGroupInformed(const std::string& groupId) override { groupInformed.push_back(groupId); }
  std::vector<ReportReason> GetReportMessageReasons() override { return messageReasons; }
  void ReportMessage(const std::string& id, const ReportReason& reason, const std::string& groupId,
                     const std::string& language, const PictovellPayload&, SuccessCallback success,
                     ErrorCallback failure) override {
    reports.push_back({"message", id, reason, language, groupId});
    Finish(std::move(success), std::move(failure));
  }
  bool CanReportMessage(const std::string& id) override { return !reported.contains(id); }

  // The fetch's answer: held from now on and given to the last state handler.
  void Answer(const UserStateData& state) {
    // Stored before the callback runs, so a handler that asks for the state again already gets the
    // new one. The callback is not cleared, and a second Answer reaches it too.
    held = state;
    if (pending) pending(state);
  }

  struct Report {
    std::string kind, id;
    ReportReason reason;
    std::string language, groupId;
  };
  // Empty means no state is known yet: requests then wait for Answer.
  std::optional<UserStateData> held;
  std::map<std::string, GroupStateData> groups;
  std::map<std::string, bool> reported;
  std::vector<ReportReason> userReasons{{"inappropriate_name", "Inappropriate or rude name", ""},
                                        {"offensive_camp", "Offensive Camp", ""},
                                        {"other", "Other", ""}};
  std::vector<ReportReason> groupReasons{{"inappropriate_message", "Inappropriate or rude message", ""}};
  std::vector<ReportReason> messageReasons{{"inappropriate_message", "Inappropriate or rude message", ""}};
  std::vector<Report> reports;
  int userFetches = 0, userInformed = 0;
  std::vector<std::string> groupFetches, groupInformed;
  // The answer reports get: none (left open), a success or a failure.
  enum class Outcome { Open, Succeed, Fail } outcome = Outcome::Succeed;
  // The failure callback of the latest report, kept whatever the outcome, so a test can leave a
  // report Open and fail it by hand later.
  ErrorCallback lastFailure;

 private:
  // Runs at most one of the two callbacks, inside the report call itself; with Open neither runs.
  void Finish(SuccessCallback success, ErrorCallback failure) {
    if (outcome == Outcome::Succeed && success) success();
    if (outcome == Outcome::Fail && failure) failure(500);
    // Set after the callbacks, so during them lastFailure still belongs to the report before.
    lastFailure = failure;
  }
  UserStateCallback pending;
};

// The timer service's server clock: synchronised or not, and its server-minus-device offset.
class ServerClockDouble final : public ashvale::AbstractService, public ashvale::ITimerService {
 public:
  void Awake() override {}
  void Start() override {}
  void Destroy() override {}
  // Shares one flag with IsRemoteTimeDirty, so the two always agree.
  bool isDirty() const override { return dirty; }
  void AddTimer(ashvale::TimerData, ashvale::TimerStart) override {}
  std::optional<ashvale::TimerData> GetTimer(const std::string&) override { return std::nullopt; }
  void RemoveTimer(const std::string&) override {}
  std::optional<std::vector<std::string>> GetTimerIDList() const override { return std::nullopt; }
  // Refuses every listener, in line with HasListener, which finds none.
  bool AddListener(const std::string&, ashvale::TimerCallback) override { return false; }
  void RemoveListener(const std::string&) override {}
  void RemoveAllListeners() override {}
  bool HasListener(const std::string&) const override { return false; }
  void StartTimer(const std::string&) override {}
  void StopTimer(const std::string&) override {}
  // Does not clear the dirty flag; only MarkRemoteTimeClear or the test itself does.
  void UpdateRemoteTime() override {}
  bool IsRemoteTimeDirty() const override { return dirty; }
  void MarkRemoteTimeDirty() override { dirty = true; }
  void MarkRemoteTimeClear() override { dirty = false; }
  double RemoteLastUpdatedTime() const override { return 0.0; }
  ashvale::UtcDateTime RemoteLastUpdatedLocalTime() const override { return {}; }
  double RemoteLocalTimeDelta() const override { return delta; }
  // Plain device time, without delta: with a delta of 60 this still returns the device's clock,
  // and a caller that wants server time has to apply the offset itself.
  ashvale::UtcDateTime UtcNow() const override { return ashvale::DateTimeUtils::DeviceUtcNow(); }

  bool dirty = false;
  double delta = 0.0;
};

}  // namespace testing_support
