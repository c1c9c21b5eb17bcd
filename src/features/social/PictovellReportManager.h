#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/IPictovellService.h"
#include "app/QVNakamaFriendApi.h"
#include "app/QVUserModel.h"
#include "app/RpcResponse.h"
#include "backend/dens/QVNakamaGroupApi.h"
#include "core/QuorEvent.h"

namespace ashvale {

class ChatMessage;
class Logger;
class QVNakamaGroupService;

// The game's side of moderation: the player's moderation state and the state of the den the player
// leads, the questions the screens ask (warn, banned, muted, may this be reported), the report
// dialog's opening, and the report reasons. The states come from the report service, which answers
// a state request at once with what it holds and again after its fetch; this manager asks it at most
// once every 30 s of real time, so a screen that asks every frame sends no flood of requests. With
// reporting switched off in the app settings every question answers false or none, nothing is
// asked of the service and nothing opens. Main thread only.
class PictovellReportManager {
 public:
  using StateData = Pictovell::StateData;
  using UserStateData = Pictovell::UserStateData;
  using GroupStateData = Pictovell::GroupStateData;
  using ReportReason = Pictovell::ReportReason;
  using Group = QVNakamaGroupApi::Group;

  // The least real time between two state fetches the queries start.
  static constexpr double kStateFetchIntervalSeconds = 30.0;
  static constexpr std::int64_t kReportCooldownSeconds = 86400;

  static PictovellReportManager& Instance();
  // Raised once per change of the banned or muted flag.
  static QuorEvent<>& OnUserStateChange();

  // At the end of the services' start: follows the given den service's load, join, create and
  // leave, and asks for the player's and the den's state. Once only; later calls do nothing.
  void Init(QVNakamaGroupService& groups);
  void UpdateUserState() const;
  void UpdateDenState() const;
  void UpdateState(RpcResponseCode status, std::shared_ptr<const Group> group) const;
  void UpdateState(RpcResponseCode status, const std::string& groupId) const;
  // The next query fetches the player's state again (after the player was told of it).
  void RequestStateRefresh() const { m_lastUserFetch.reset(); }

  std::optional<UserStateData> GetUserState() const;
  std::optional<GroupStateData> GetDenState() const;
  bool ShouldWarnPlayer() const;
  bool ShouldWarnDen() const;
  // A ban or mute without an end, or whose end has not passed by the server's time, is in force;
  // while the game's clock is not synchronised with the server every ban or mute is.
  bool IsBanned() const;
  bool IsMuted() const;

  // From the service's cooldowns, whether reporting is switched on or not.
  bool CanReportDen(const Group& den) const;
  bool CanReportUser(const QVUserModel& user) const;
  bool CanReportUser(const QVNakamaFriendApi::Payload::User& user) const;
  bool CanReportMessage(const ChatMessage& message) const;

  // Stack the report dialog (nothing with reporting off).
  void ReportMember(const QVNakamaFriendApi::Payload::User& user) const;
  void ReportMember(const QVUserModel& user) const;
  void ReportDen(const Group& den) const;
  void ReportMessage(const ChatMessage& message) const;

  // The reason's localised text; the reason id itself when no term is known for it, empty without.
  static std::string GetReportReason(const StateData& state);
  static std::string GetReasonLocalizationKey(const std::string& reasonId);
  static std::string GetReasonLocalizationKey(const ReportReason& reason);
  static std::int64_t GetReportCooldown() { return kReportCooldownSeconds; }
  static std::vector<ReportReason> REPORT_REASONS_USER();
  static std::vector<ReportReason> REPORT_REASONS_DEN();
  static std::vector<ReportReason> REPORT_REASONS_MSG();

  bool isEnabled() const;

  // Tests: the reporting switch instead of the app settings (none: the settings), and a fresh
  // manager (no state, no subscription, no listeners).
  void SetEnabledForTests(std::optional<bool> enabled) { m_enabledForTests = enabled; }
  void ResetForTests();

 private:
  PictovellReportManager();
  static std::map<std::string, std::string> reasonLocalisationMap();
  void OnUserState(const UserStateData& state) const;
  bool InForce(bool flag) const;
  double RealtimeNow() const;

  Logger& logger;
  bool m_initialized = false;
  // The den service Init follows, which ResetForTests leaves again.
  QVNakamaGroupService* m_groups = nullptr;
  std::optional<bool> m_enabledForTests;
  // The caches the queries refresh, which is why they change under const.
  mutable bool _isBanned = false;
  mutable bool _isMuted = false;
  mutable std::optional<UserStateData> _userState;
  mutable std::optional<GroupStateData> _denState;
  mutable std::optional<double> m_lastUserFetch;
};

}  // namespace ashvale
