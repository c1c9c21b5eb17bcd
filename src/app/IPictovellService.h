/*
 * Declares three parallel groups of calls, for users, groups (dens) and messages: fetch the
 * reasons, ask whether an id can be reported, then send the report with one of those reasons.
 * Users and groups also have a state query and a call that marks them informed; messages have
 * neither. Reports answer through a success callback without data or an error callback with a
 * code.
 */
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/PictovellStateData.h"
#include "core/IService.h"

namespace ashvale {

// The report (moderation) service: reports players, dens and den messages, keeps when each id was
// last reported, and learns the moderation state of the player and of a den.
class IPictovellService : public IService {
 public:
  using StateData = Pictovell::StateData;
  using UserStateData = Pictovell::UserStateData;
  using GroupStateData = Pictovell::GroupStateData;
  using ReportReason = Pictovell::ReportReason;
  using PictovellPayload = Pictovell::PictovellPayload;
  using UserStateCallback = std::function<void(const UserStateData&)>;
  using GroupStateCallback = std::function<void(const GroupStateData&)>;
  using SuccessCallback = std::function<void()>;
  using ErrorCallback = std::function<void(std::int32_t errorCode)>;

  virtual std::vector<ReportReason> GetReportUserReasons() = 0;
  // The callbacks come by value and can be moved into a pending request, but the id, reason and
  // language are references: an implementation that finishes after returning must copy them first.
  virtual void ReportUser(const std::string& reportedUserId, const ReportReason& reason, const std::string& language,
                          SuccessCallback successCallback, ErrorCallback errorCallback) = 0;
  virtual bool CanReportUser(const std::string& reportedUserId) = 0;
  // Takes no user id, unlike GetGroupState with its group id. Neither query has an error callback,
  // so a caller can't learn of a failure through the signature.
  virtual void GetUserState(UserStateCallback stateCallback, const PictovellPayload& payload) = 0;
  virtual void SetUserInformed(const PictovellPayload& payload) = 0;
  virtual std::vector<ReportReason> GetReportGroupReasons() = 0;
  virtual void ReportGroup(const std::string& reportedGroupId, const ReportReason& reason, const std::string& language,
                           SuccessCallback successCallback, ErrorCallback errorCallback) = 0;
  virtual bool CanReportGroup(const std::string& reportedGroupId) = 0;
  virtual void GetGroupState(const std::string& groupId, GroupStateCallback stateCallback) = 0;
  virtual void SetGroupInformed(const std::string& groupId) = 0;
  virtual std::vector<ReportReason> GetReportMessageReasons() = 0;
  virtual void ReportMessage(const std::string& reportedMessageId, const ReportReason& reason,
                             const std::string& groupId, const std::string& language, const PictovellPayload& payload,
                             SuccessCallback successCallback, ErrorCallback errorCallback) = 0;
  virtual bool CanReportMessage(const std::string& reportedMessageId) = 0;
};

}  // namespace ashvale
