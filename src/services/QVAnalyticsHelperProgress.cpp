// The nickname, score-attack, quest, season and shrine decision-egg analytics events.

#include <optional>
#include <string>
#include <utility>

#include "core/TextFormat.h"
#include "services/QVAnalyticsHelper.h"

namespace ashvale {
namespace {

// An event that starts with the item fields (instance id 0), the common fields coming after them.
AnalyticsEvent ItemFirst(const char* name, const AnalyticsItemDefinition* definition) {
  // The fields go straight into the event's data before Send is called, so no copy of the
  // definition is needed here, unlike in SendScoreAttackObjects, which leaves that work to a
  // callback.
  AnalyticsEvent event{name, {}};
  // A null definition is passed on as it is, so both egg events are still sent when no item is
  // given.
  QVAnalyticsHelper::addItemFields(event.data, definition, 0, {}, {});
  return event;
}

}  // namespace

void QVAnalyticsHelper::SendNicknameEvent(const std::string& nickname) {
  Send(AnalyticsEvent{"nickname", {{"nickname", nickname}}});
}

// Every number leaves as plain decimal text with no unit or range check, so a duration of 95
// becomes "95" and a negative value keeps its sign.
void QVAnalyticsHelper::SendScoreAttackEndgameEvent(const std::string& levelId, std::int32_t levelIndex,
                                                    std::int32_t score, std::int32_t duration, std::int32_t shovelsUsed,
                                                    std::int32_t bombsUsed, std::int32_t swappersUsed) {
  Send(AnalyticsEvent{"score_attack_endgame",
                      {{"level", levelId},
                       {"level_index", std::to_string(levelIndex)},
                       {"score", std::to_string(score)},
                       {"duration", std::to_string(duration)},
                       {"shovels_used", std::to_string(shovelsUsed)},
                       {"bombs_used", std::to_string(bombsUsed)},
                       {"swappers_used", std::to_string(swappersUsed)}}});
}

// The level keys are part of the event from the start, while the item fields are added by the
// callback handed to Send.
void QVAnalyticsHelper::SendScoreAttackObjects(const std::string& levelId, std::int32_t levelIndex,
                                               const AnalyticsItemDefinition* definition, std::int64_t instanceId) {
  // The callback owns this copy, so it does not depend on the caller's definition outliving the
  // call. An empty optional records that the pointer was null.
  std::optional<AnalyticsItemDefinition> item;
  if (definition) item = *definition;
  Send(AnalyticsEvent{"score_attack_object", {{"level", levelId}, {"level_index", std::to_string(levelIndex)}}},
       AnalyticsCommonFields::Yes, [item = std::move(item), instanceId](AnalyticsEventData& data) {
         // The pointer refers to the copy inside the callback, and an empty optional turns back
         // into null, so addItemFields sees the same case the caller passed.
         addItemFields(data, item ? &*item : nullptr, instanceId, {}, {});
       });
}

// This event and the two quest events below pass AnalyticsCommonFields::No, so the keys listed
// here are the ones they supply themselves. The other events in this group either ask for the
// common fields or leave the choice to Send's default.
void QVAnalyticsHelper::SendDailyQuestEvent(const std::string& questId, const std::string& step) {
  Send(AnalyticsEvent{"daily_quest", {{"quest_id", questId}, {"step", step}}}, AnalyticsCommonFields::No);
}

void QVAnalyticsHelper::SendQuestEvent(const std::string& levelId, const std::string& questId,
                                       const std::string& step) {
  Send(AnalyticsEvent{"quest", {{"level", levelId}, {"quest_id", questId}, {"step", step}}}, AnalyticsCommonFields::No);
}

void QVAnalyticsHelper::SendEventQuestEvent(const std::string& eventName, const std::string& questId) {
  Send(AnalyticsEvent{"event_quest", {{"event_name", eventName}, {"quest_id", questId}}}, AnalyticsCommonFields::No);
}

void QVAnalyticsHelper::SendSeasonPassPurchaseEvent(const std::string& seasonId) {
  Send(AnalyticsEvent{"season_pass", {{"season", seasonId}}});
}

void QVAnalyticsHelper::SendSeasonQuestProgressEvent(const std::string& /*seasonId*/, std::int32_t questId,
                                                     float progress) {
  Send(AnalyticsEvent{"season_quest_progress",
                      {{"progress", TextFormat::ToText(progress)}, {"quest", std::to_string(questId)}}});
}

// Neither the season id nor hasGold reaches the event. The reward_type comes from goldTrack, the
// track of the claimed reward, so a free-track claim reports "free" whatever hasGold says.
void QVAnalyticsHelper::SendSeasonQuestRewardClaimEvent(const std::string& /*seasonId*/, bool /*hasGold*/,
                                                        std::int32_t questId, const std::string& rewardId,
                                                        bool goldTrack, std::int32_t amount) {
  Send(AnalyticsEvent{"season_rewards",
                      {{"reward", rewardId},
                       {"reward_type", goldTrack ? "gold" : "free"},
                       {"amount", std::to_string(amount)},
                       {"quest", std::to_string(questId)}}});
}

// The first three arguments are not sent. The other two are optional, and each adds its key only
// when it holds a value, so an event with neither carries no season data of its own.
void QVAnalyticsHelper::SendSeasonEndEvent(const std::string& /*seasonId*/, bool /*hasGold*/,
                                           std::optional<std::int32_t> /*activeQuestId*/,
                                           std::optional<float> activeQuestProgress,
                                           std::optional<std::int32_t> lastCompletedQuest) {
  AnalyticsEvent event{"season_end", {}};
  if (activeQuestProgress) event.data.Insert("active_quest_progress", TextFormat::ToText(*activeQuestProgress));
  // The test is for presence and not for zero: a last completed quest of 0 is still written as
  // "0", and only an empty optional leaves the key out.
  if (lastCompletedQuest) event.data.Insert("last_completed_quest", std::to_string(*lastCompletedQuest));
  Send(std::move(event));
}

// The details are reported under the key fail_reason, and only when given. A present but empty
// text still sets the key, so a step that did not fail should pass nullopt.
void QVAnalyticsHelper::SendSeasonFunnelEvent(const std::string& step, const std::optional<std::string>& details) {
  AnalyticsEvent event{"season_funnel", {{"step", step}}};
  if (details) event.data.Set("fail_reason", *details);
  Send(std::move(event));
}

// This and the shrine event below differ only in the event name, and ItemFirst gives both the same
// field order, so a change there affects the two together.
void QVAnalyticsHelper::SendSeasonDecisionEggEvent(const AnalyticsItemDefinition* definition) {
  Send(ItemFirst("season_egg_pick", definition));
}

void QVAnalyticsHelper::SendDragonShrineDecisionEggEvent(const AnalyticsItemDefinition* definition) {
  Send(ItemFirst("dragon_shrine_egg_pick", definition));
}

}  // namespace ashvale
