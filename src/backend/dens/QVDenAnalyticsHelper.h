#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/RpcResponse.h"
#include "backend/dens/QVNakamaGroupApi.h"
#include "services/LevelAnalyticsEvents.h"
#include "services/QVAnalyticsHelper.h"

namespace ashvale {

class QVNakamaGroupService;

// Reports the dens to analytics: the clicks of den screens, the castle tap, the den service's
// outcomes (loaded, created, joined, left, deleted, searched, roles), the creation spend and a
// refused creation, the den chat's statistics (at most one event per 10 minutes of real time) and
// the den chest's funnel and rewards. Each event gets its own keys, then the common fields, and goes
// out through QVAnalyticsHelper::SendEvent. Main thread only.
class QVDenAnalyticsHelper {
 public:
  static constexpr const char* DEN_STATUS = "den_status";
  static constexpr const char* DEN_CASTLE = "den_castle";
  static constexpr const char* DEN_CREATE = "den_create";
  static constexpr const char* DEN_FILTER = "den_filter";
  static constexpr const char* DEN_JOIN = "den_join";
  static constexpr const char* DEN_LEAVE = "den_leave";
  static constexpr const char* DEN_DELETE = "den_delete";
  static constexpr const char* DEN_ROLES = "den_roles";
  static constexpr const char* DEN_SEARCH_RESULT = "den_search_result";
  static constexpr const char* DEN_LOOKUP = "den_lookup";
  static constexpr const char* DEN_CHAT_STATISTIC = "den_chat_statistic";
  static constexpr double COOLDOWN = 600.0;

  enum class DenChestFunnelEventType : std::int32_t { Claim = 0, Eligible = 1, Progress = 2, Receive = 3 };

  // The den chat's counters since the last statistics event, changed by the chat panel; kept in
  // the preferences across a pause under their own names.
  static inline std::int32_t APPROVED_CHAT_MESSAGE_COUNT = 0;
  static inline std::int32_t REJECTED_CHAT_MESSAGE_COUNT = 0;
  static inline std::int32_t APPROVED_CHAT_MESSAGE_TOTAL_LENGTH = 0;
  static inline std::int32_t CHAT_MESSAGE_LENGTH_LIMIT_HIT = 0;

  // The dragon whose points a funnel event reports.
  struct FunnelDragon {
    AnalyticsItemDefinition definition;
    std::int64_t id = 0;
    AnalyticsItemSource source;  // the member name of its source kind, its id, whether merged
  };

  // Hooks the given den service's events and the pause listener; later calls do nothing. A created
  // den reports "den_create" and then "den_join".
  static void Subscribe(QVNakamaGroupService& groups);

  static void TrackDenUIClick(const std::string& element);
  // "unlocked", "no_profile" or "locked".
  static void TrackDenCastleClick(const std::string& type);
  static void TrackDensStatus(RpcResponseCode status, std::shared_ptr<const QVNakamaGroupApi::Group> group);
  static void TrackDenCreate(RpcResponseCode status, std::shared_ptr<const QVNakamaGroupApi::Group> group);
  static void TrackDenJoin(RpcResponseCode status, std::shared_ptr<const QVNakamaGroupApi::Group> group);
  static void TrackDenSearchResult(RpcResponseCode status, const QVNakamaGroupApi::SearchGroupsResult& results);
  static void TrackUserPromoted(RpcResponseCode status, const std::string& groupId, const std::string& memberId);
  static void TrackUserDemoted(RpcResponseCode status, const std::string& groupId, const std::string& memberId);
  static void TrackUserKicked(RpcResponseCode status, const std::string& groupId, const std::string& memberId);
  static void TrackDenRoleChange(const std::optional<std::string>& denId, const std::string& userId,
                                 const std::string& action, const std::optional<std::string>& denName);
  static void TrackDenLeave(RpcResponseCode status, const std::string& denId, const std::string& denName,
                            std::size_t memberCount);
  static void TrackDenDelete(RpcResponseCode status, const std::string& denId, const std::string& denName);
  static void TrackDenCreateSpend();
  static void TrackDenCreateRejected(const std::string& name, const std::string& description);
  static void TrackDenDetails(const std::string& denLookupId);
  static void SetSearchParams(const std::string& searchName, const std::string& searchLang, std::int32_t searchDp,
                              std::int32_t searchPlayType);
  // One "den_chat_statistic" when 600 s of real time have passed since the last (or since start).
  static void TryDumpDenChatStats();
  static void SendDenChestFunnelEvent(DenChestFunnelEventType eventType, bool hasNotifiedChat,
                                      std::int32_t chestLevel, std::optional<std::int32_t> progressionAmount,
                                      bool hasActiveEvent, const FunnelDragon* dragonObject);
  // rewardsJson: the dropped loot's analytics JSON.
  static void SendDenChestRewardsEvent(const std::string& chestTemplateId, bool isPremium,
                                       const std::string& rewardsJson);

  // The pause listener's two halves: the chat counters into the preferences, and back.
  static void WriteChatCounters();
  static void ReadChatCounters();

  // Forgets the subscription, the counters, the search and the last statistics time; the den
  // service's event lists are the service's to clear. For tests.
  static void ResetForTests();

 private:
  static double RealtimeNow();
};

}  // namespace ashvale
