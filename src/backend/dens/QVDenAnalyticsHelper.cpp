/*
 * Reports the player's den activity as analytics events. Subscribe ties part of the tracking
 * methods to the den service's events, and the rest are called directly; apart from interface
 * clicks, the events go out through SendWithCommon, which adds the common fields. The chat
 * counters are static members that are stored on pause, read back on resume, and sent and zeroed
 * by TryDumpDenChatStats. Search parameters are remembered separately, so SetSearchParams has to
 * run before the results arrive if they are to be reported together.
 */
#include "backend/dens/QVDenAnalyticsHelper.h"

#include <utility>

#include "app/IPersistencyService.h"
#include "app/QVServices.h"
#include "app/ServiceLocator.h"
#include "backend/dens/QVDenUtils.h"
#include "backend/dens/QVNakamaGroupService.h"
#include "core/CurrencyID.h"
#include "core/SceneAttachment.h"
#include "platform/engine/Engine.h"

namespace ashvale {
namespace {

using Group = QVNakamaGroupApi::Group;
using Value = AnalyticsEventData::Value;

// Shared by the static methods for the whole process. The search parameters stay until the next
// SetSearchParams or a reset, so later results report the same ones. The timestamp is on the clock
// of RealtimeNow and starts at 0, which makes the first chat dump wait for the cooldown too.
struct HelperState {
  bool subscribed = false;
  std::optional<std::string> searchParams;
  double lastDumpTimestamp = 0;
};

// A function-local static is built on first use, so it does not depend on the initialisation order
// of other source files.
HelperState& State() {
  static HelperState state;
  return state;
}

// The stored counts are found by these keys; changing one makes the next read start from 0.
constexpr const char* kApprovedCount = "APPROVED_CHAT_MESSAGE_COUNT";
constexpr const char* kRejectedCount = "REJECTED_CHAT_MESSAGE_COUNT";
constexpr const char* kApprovedLength = "APPROVED_CHAT_MESSAGE_TOTAL_LENGTH";
constexpr const char* kLimitHit = "CHAT_MESSAGE_LENGTH_LIMIT_HIT";

// Answers null when no persistency service is registered, because the database is fetched only
// after that check; callers then skip the storage.
IPersistencyService* Prefs() {
  return ServiceLocator::Instance().HasService<IPersistencyService>() ? &QVServices::GetDB() : nullptr;
}

// The common fields, then the event goes out. A key set after the common fields replaces a common
// field of the same name where it stands.
void SendWithCommon(const char* name, AnalyticsEventData data,
                    const std::vector<std::pair<std::string, Value>>& after = {}) {
  QVAnalyticsHelper::addCommonFields(data);
  for (const auto& [key, value] : after) data.Set(key, value);
  QVAnalyticsHelper::SendEvent(name, data);
}

// The size of the den service's cached member list of the den; none without a list.
Value CachedMemberCount(const std::string& groupId) {
  const auto members = QVNakamaGroupService::GetCachedGroupMembers(groupId);
  if (!members) return std::nullopt;
  return std::to_string(members->size());
}

const char* FunnelTypeName(QVDenAnalyticsHelper::DenChestFunnelEventType type) {
  switch (type) {
    case QVDenAnalyticsHelper::DenChestFunnelEventType::Claim: return "Claim";
    case QVDenAnalyticsHelper::DenChestFunnelEventType::Eligible: return "Eligible";
    case QVDenAnalyticsHelper::DenChestFunnelEventType::Progress: return "Progress";
    case QVDenAnalyticsHelper::DenChestFunnelEventType::Receive: return "Receive";
  }
  // Reached only by a value outside the enumerators above. Leaving out a default label lets the
  // compiler warn when a new enumerator has no case.
  return "";
}

// The counters are stored on pause because a paused app may be ended without further notice.
void OnPause(bool paused) {
  if (paused) {
    QVDenAnalyticsHelper::WriteChatCounters();
  } else {
    QVDenAnalyticsHelper::ReadChatCounters();
  }
}

}  // namespace

// Without an engine the time stands at 0, so with a positive cooldown no chat dump is sent.
double QVDenAnalyticsHelper::RealtimeNow() {
  platform::Engine* engine = platform::Engine::Current();
  return engine ? engine->clock().realtimeSinceStartup() : 0.0;
}


// Only the first call connects anything; the flag keeps a repeated call from adding the handlers
// again and sending each event twice. It also means that a second call with another service object
// has no effect until the state is reset.
void QVDenAnalyticsHelper::Subscribe(QVNakamaGroupService& groups) {
  HelperState& state = State();
  if (state.subscribed) return;
  state.subscribed = true;
  using S = QVNakamaGroupService;
  groups.Event_LoadedService.Add(S::GroupEvent::Handler::FromFunction(&TrackDensStatus));
  groups.Event_CreatedGroup.Add(S::GroupEvent::Handler::FromFunction(&TrackDenCreate));
  // A successful creation is reported as a join as well, so it sends two events.
  groups.Event_CreatedGroup.Add(S::GroupEvent::Handler::FromFunction(&TrackDenJoin));
  groups.Event_JoinedGroup.Add(S::GroupEvent::Handler::FromFunction(&TrackDenJoin));
  groups.Event_ReceivedSearchResults.Add(S::GroupSearchEvent::Handler::FromFunction(&TrackDenSearchResult));
  groups.Event_UserDemoted.Add(S::GroupMemberIdEvent::Handler::FromFunction(&TrackUserDemoted));
  groups.Event_UserPromoted.Add(S::GroupMemberIdEvent::Handler::FromFunction(&TrackUserPromoted));
  groups.Event_UserKicked.Add(S::GroupMemberIdEvent::Handler::FromFunction(&TrackUserKicked));
  // Without an engine no pause listener is added, and the counters are then stored only by a chat
  // dump or a direct call.
  if (platform::Engine::Current() != nullptr)
    SceneAttachment::AddPauseListener(SceneAttachment::PauseListener::FromFunction(&OnPause));
}

void QVDenAnalyticsHelper::TrackDenUIClick(const std::string& element) {
  QVAnalyticsHelper::SendUIEvent("Dens", element);
}

void QVDenAnalyticsHelper::TrackDenCastleClick(const std::string& type) {
  SendWithCommon(DEN_CASTLE, {{"type", type}});
}

void QVDenAnalyticsHelper::TrackDensStatus(RpcResponseCode status, std::shared_ptr<const Group> group) {
  // A successful load can still come without a den; then there is no status to report.
  if (status != RpcResponseCode::Success || !group) return;
  SendWithCommon(DEN_STATUS, {});
}

void QVDenAnalyticsHelper::TrackDenCreate(RpcResponseCode status, std::shared_ptr<const Group> group) {
  if (status != RpcResponseCode::Success || !group) return;
  const QVNakamaGroupApi::Metadata meta = group->GetMetadata();
  SendWithCommon(DEN_CREATE, {{"den_name", group->Name},
                              {"den_description", group->Description},
                              {"join_type", meta.IsHidden ? "hidden" : "public"},
                              {"den_type", std::to_string(meta.PlayType)},
                              {"min_dp", std::to_string(meta.MinDP)},
                              {"emblem", meta.Emblem},
                              {"language", group->LangTag}});
}

// The member count comes from the service's cache, so it is none when the list of this den is not
// cached at the time of the event.
void QVDenAnalyticsHelper::TrackDenJoin(RpcResponseCode status, std::shared_ptr<const Group> group) {
  if (status != RpcResponseCode::Success || !group) return;
  SendWithCommon(DEN_JOIN, {{"den_name", group->Name},
                            {"type", "join"},
                            {"source", "search"},
                            {"member_count", CachedMemberCount(group->Id)}});
}

void QVDenAnalyticsHelper::TrackDenSearchResult(RpcResponseCode status,
                                                const QVNakamaGroupApi::SearchGroupsResult& results) {
  if (status != RpcResponseCode::Success) return;
  std::string ids;
  // Each id is followed by a comma, the last one too: dens "a" and "b" give "a,b,". A successful
  // search without hits is still sent, with an empty result.
  for (const Group& group : results.SearchResults) ids += group.Id + ",";
  SendWithCommon(DEN_SEARCH_RESULT, {{"params", State().searchParams}, {"result", ids}});
}

void QVDenAnalyticsHelper::TrackUserPromoted(RpcResponseCode status, const std::string&, const std::string& memberId) {
  if (status != RpcResponseCode::Success) return;
  // The event brings only ids, so the name is taken from the player's current den and is none when
  // there is no such den.
  const auto den = QVNakamaGroupService::MyGroup();
  TrackDenRoleChange(std::nullopt, memberId, "promote", den ? std::optional(den->Name) : std::nullopt);
}

void QVDenAnalyticsHelper::TrackUserDemoted(RpcResponseCode status, const std::string&, const std::string& memberId) {
  if (status != RpcResponseCode::Success) return;
  const auto den = QVNakamaGroupService::MyGroup();
  TrackDenRoleChange(std::nullopt, memberId, "demote", den ? std::optional(den->Name) : std::nullopt);
}

void QVDenAnalyticsHelper::TrackUserKicked(RpcResponseCode status, const std::string&, const std::string& memberId) {
  if (status != RpcResponseCode::Success) return;
  const auto den = QVNakamaGroupService::MyGroup();
  TrackDenRoleChange(std::nullopt, memberId, "kick", den ? std::optional(den->Name) : std::nullopt);
}

void QVDenAnalyticsHelper::TrackDenRoleChange(const std::optional<std::string>&, const std::string& userId,
                                              const std::string& action, const std::optional<std::string>& denName) {
  SendWithCommon(DEN_ROLES, {{"user_id", userId}, {"action", action}, {"den_name", denName}});
}

void QVDenAnalyticsHelper::TrackDenLeave(RpcResponseCode status, const std::string& denId, const std::string& denName,
                                         std::size_t memberCount) {
  if (status != RpcResponseCode::Success) return;
  // The den just left replaces the common "den_id" (the player is in no den by now).
  SendWithCommon(DEN_LEAVE, {{"member_count", std::to_string(memberCount)}},
                 {{"den_id", denId}, {"den_name", denName}});
}

void QVDenAnalyticsHelper::TrackDenDelete(RpcResponseCode status, const std::string& denId, const std::string&) {
  if (status != RpcResponseCode::Success) return;
  // The id goes in after the common fields so that it replaces their "den_id"; passed with the
  // first list, it would be set before them.
  SendWithCommon(DEN_DELETE, {}, {{"den_id", denId}});
}

void QVDenAnalyticsHelper::TrackDenCreateSpend() {
  SendWithCommon("econ_spend", {{"currency", QVAnalyticsHelper::getCurrencyStrValue(CurrencyID::Emblems)},
                                {"type", "den_create"},
                                {"amount", std::to_string(QVDenUtils::CREATE_GROUP_COST())}});
}

void QVDenAnalyticsHelper::TrackDenCreateRejected(const std::string& name, const std::string& description) {
  SendWithCommon(DEN_FILTER, {{"den_name", name}, {"den_description", description}});
}

void QVDenAnalyticsHelper::TrackDenDetails(const std::string& denLookupId) {
  SendWithCommon(DEN_LOOKUP, {{"den_lookup_id", denLookupId}});
}

void QVDenAnalyticsHelper::SetSearchParams(const std::string& searchName, const std::string& searchLang,
                                           std::int32_t searchDp, std::int32_t searchPlayType) {
  // Joined in a fixed order: name "wolf", language "en", points 100 and play type 1 give
  // "wolf,en,100,1".
  State().searchParams =
      searchName + "," + searchLang + "," + std::to_string(searchDp) + "," + std::to_string(searchPlayType);
}

void QVDenAnalyticsHelper::TryDumpDenChatStats() {
  HelperState& state = State();
  const double now = RealtimeNow();
  // Calls within the cooldown return with the counters untouched, so what they hold goes out with
  // a later dump.
  if (now < state.lastDumpTimestamp + COOLDOWN) return;
  state.lastDumpTimestamp = now;
  AnalyticsEventData data{{"messages", std::to_string(APPROVED_CHAT_MESSAGE_COUNT)},
                          {"length", std::to_string(APPROVED_CHAT_MESSAGE_TOTAL_LENGTH)},
                          {"rejected", std::to_string(REJECTED_CHAT_MESSAGE_COUNT)},
                          {"limit", std::to_string(CHAT_MESSAGE_LENGTH_LIMIT_HIT)}};
  // Outside a den the field is left out altogether, while a den without a cached member list sends
  // it with no value.
  if (const auto den = QVNakamaGroupService::MyGroup()) data.Insert("member_count", CachedMemberCount(den->Id));
  SendWithCommon(DEN_CHAT_STATISTIC, std::move(data));
  APPROVED_CHAT_MESSAGE_COUNT = 0;
  REJECTED_CHAT_MESSAGE_COUNT = 0;
  APPROVED_CHAT_MESSAGE_TOTAL_LENGTH = 0;
  CHAT_MESSAGE_LENGTH_LIMIT_HIT = 0;
  // The zeroes are stored at once; otherwise the next resume could read back counts that were
  // already sent and report them again.
  WriteChatCounters();
}

void QVDenAnalyticsHelper::SendDenChestFunnelEvent(DenChestFunnelEventType eventType, bool hasNotifiedChat,
                                                   std::int32_t chestLevel,
                                                   std::optional<std::int32_t> progressionAmount, bool hasActiveEvent,
                                                   const FunnelDragon* dragonObject) {
  const auto den = QVNakamaGroupService::MyGroup();
  // The event needs the den's name, so nothing is sent for a player without a den.
  if (!den) return;
  const QVDenUtils::Services& services = QVDenUtils::GetServices();
  std::optional<std::int64_t> current;
  // The total is asked for only from level 1 up and only when the service supplies it; otherwise
  // "current_amount" is empty text.
  if (chestLevel > 0 && services.chestScoreTotal) current = services.chestScoreTotal();
  std::string chestId;
  if (hasActiveEvent) {
    // Progress counts towards the chest after the one reached: at level 2 it names chest 3. Level
    // 5 has no next one and names chest 5, and the other event types name the given level, so a
    // claim at level 2 names chest 2.
    const bool next = eventType == DenChestFunnelEventType::Progress && chestLevel < 5;
    chestId = QVDenUtils::GetDenChestPrefabName(chestLevel + (next ? 1 : 0), false);
  }
  std::string eventId;
  // A claim concerns the claimable chest, so its id is used; the other types use the current chest
  // event's, when the service supplies one.
  if (eventType == DenChestFunnelEventType::Claim) {
    eventId = QVDenUtils::GetClaimableDenChestLeaderboardID();
  } else if (services.currentChestEventId) {
    eventId = services.currentChestEventId();
  }
  AnalyticsEventData data{
      {"den_name", den->Name},
      {"chest_event_id", eventId},
      {"chest_id", chestId},
      {"type", FunnelTypeName(eventType)},
      {"amount", progressionAmount ? Value(std::to_string(*progressionAmount)) : std::nullopt},
      {"current_amount", current ? std::to_string(*current) : std::string()},
      {"is_chat_notified", hasNotifiedChat ? "True" : "False"},
  };
  // A null dragon is allowed and simply leaves out the item and source fields.
  if (dragonObject) {
    QVAnalyticsHelper::addItemFields(data, &dragonObject->definition, dragonObject->id, {}, {});
    data.Insert("source_type", dragonObject->source.type);
    // The optional is tested before its text is read, and an empty id adds no field.
    if (dragonObject->source.id && !dragonObject->source.id->empty())
      data.Insert("source_id", *dragonObject->source.id);
    data.Insert("by_merge", dragonObject->source.merged ? "True" : "False");
  }
  SendWithCommon("den_chest_funnel", std::move(data));
}

void QVDenAnalyticsHelper::SendDenChestRewardsEvent(const std::string& chestTemplateId, bool isPremium,
                                                    const std::string& rewardsJson) {
  SendWithCommon("den_chest_rewards",
                 {{"rewards", rewardsJson}, {"chest_id", chestTemplateId}, {"type", isPremium ? "premium" : "normal"}});
}

void QVDenAnalyticsHelper::WriteChatCounters() {
  IPersistencyService* prefs = Prefs();
  // Without a persistency service the counters live in memory only.
  if (!prefs) return;
  prefs->SetInt(kApprovedCount, APPROVED_CHAT_MESSAGE_COUNT, PreferenceFlush::Later);
  prefs->SetInt(kRejectedCount, REJECTED_CHAT_MESSAGE_COUNT, PreferenceFlush::Later);
  prefs->SetInt(kApprovedLength, APPROVED_CHAT_MESSAGE_TOTAL_LENGTH, PreferenceFlush::Later);
  prefs->SetInt(kLimitHit, CHAT_MESSAGE_LENGTH_LIMIT_HIT, PreferenceFlush::Later);
}

// Overwrites the counters in memory with the stored ones, 0 for a key that was never written.
// Without a persistency service they keep their values.
void QVDenAnalyticsHelper::ReadChatCounters() {
  IPersistencyService* prefs = Prefs();
  if (!prefs) return;
  APPROVED_CHAT_MESSAGE_COUNT = prefs->GetInt(kApprovedCount, 0);
  REJECTED_CHAT_MESSAGE_COUNT = prefs->GetInt(kRejectedCount, 0);
  APPROVED_CHAT_MESSAGE_TOTAL_LENGTH = prefs->GetInt(kApprovedLength, 0);
  CHAT_MESSAGE_LENGTH_LIMIT_HIT = prefs->GetInt(kLimitHit, 0);
}

void QVDenAnalyticsHelper::ResetForTests() {
  // The listener is removed while the flag still tells that it was added; clearing the state first
  // would skip the removal and leave it attached.
  if (State().subscribed && platform::Engine::Current() != nullptr)
    SceneAttachment::RemovePauseListener(SceneAttachment::PauseListener::FromFunction(&OnPause));
  State() = HelperState{};
  APPROVED_CHAT_MESSAGE_COUNT = 0;
  REJECTED_CHAT_MESSAGE_COUNT = 0;
  APPROVED_CHAT_MESSAGE_TOTAL_LENGTH = 0;
  CHAT_MESSAGE_LENGTH_LIMIT_HIT = 0;
}

}  // namespace ashvale
