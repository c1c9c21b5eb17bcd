// The meta-feature events: the daily streak, the cloud isle, the dragon shrine, Arcadia and the
// dragon book.

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/ErrorReporting.h"
#include "net/Logger.h"
#include "services/IAnalyticsGameProbe.h"
#include "services/QVAnalyticsHelper.h"

namespace ashvale {
namespace {

// The logger is created on the first call and shared by later ones; a function-local static is
// initialised once even when several threads arrive together.
Logger& Log() {
  static Logger& s_log = Logger::Factory::Create("QVAnalyticsHelper");
  return s_log;
}

// Events carry text values, so a bool travels as "True" or "False" with a capital letter. Not
// every event uses this form: last_lock of the cloud isle event is "1" or "0".
std::string Flag(bool value) { return value ? "True" : "False"; }

}  // namespace

// Returns false, with nothing sent, when the step has no reward definition. True means that the
// event was handed to Send, which reports no result of its own, so it does not prove delivery.
bool QVAnalyticsHelper::SendDailyLoginStreakFunnelEvent(const DailyLoginStreakFunnel& f) {
  if (!f.rewardDefinition) {
    // The day's reward is part of the event; without it the event would describe no reward.
    const std::string message = "The daily streak day of step " + f.step + " has no reward definition";
    // The problem goes both to the log and to the error reporter, with the same text, before the
    // event is given up.
    Log().Error("{0}", message);
    ErrorReporting::RecordException("DailyStreakDayWithoutReward", message);
    return false;
  }
  AnalyticsEvent event{"daily_login_funnel",
                       {{"step", f.step},
                        {"is_streak_active", Flag(f.isStreakActive)},
                        {"timer", std::to_string(f.secondsToNextCollect)},
                        {"days_missed", std::to_string(f.daysMissed)},
                        {"streak_day", std::to_string(f.streakDay)},
                        {"milestone_id", f.milestoneId},
                        {"reward_set_id", f.groupId},
                        {"reward_type", f.isMilestoneReward ? "milestone" : "daily_reward"},
                        {"claimed", Flag(f.claimed)},
                        {"max_streak", std::to_string(f.globalMaxStreak)},
                        {"overall_days_notcollected", std::to_string(f.totalDaysMissed)},
                        {"overall_calendar_day", std::to_string(f.currentTotalStreak)}}};
  event.data.Set("quantity", std::to_string(f.rewardAmount));
  // The check at the top guarantees that the definition can be dereferenced here. No item instance
  // exists for a reward, hence the instance id -1; name and family stay empty because
  // addItemFields reads them only when there is no definition.
  addItemFields(event.data, &*f.rewardDefinition, -1, {}, {});
  Send(std::move(event));
  return true;
}

void QVAnalyticsHelper::SendCloudIsleFunnelEvent(const std::string& type, const std::string& targetItemId,
                                                 const std::string& matchedItemId,
                                                 const std::map<std::string, std::int32_t>& rewards,
                                                 const std::string& lockName, const std::string& bucketName,
                                                 std::int64_t secondsRemaining, std::int32_t gemCost, bool isLastLock,
                                                 const std::string& lockInstanceId) {
  // Starting from an explicit object makes an empty reward map come out as "{}"; a
  // default-constructed json value would print "null".
  nlohmann::json rewardsJson = nlohmann::json::object();
  for (const auto& [name, count] : rewards) rewardsJson[name] = count;
  // The probe may be null when no game has registered one; camp_score is then sent as 0 instead of
  // the event being held back.
  const IAnalyticsGameProbe* probe = GameProbe();
  Send(AnalyticsEvent{"cloud_isle_funnel",
                      {{"type", type},
                       {"target_item_id", targetItemId},
                       {"matched_item_id", matchedItemId},
                       {"rewards", rewardsJson.dump()},
                       {"lock_name", lockName},
                       {"bucket_name", bucketName},
                       {"timer", std::to_string(secondsRemaining)},
                       {"camp_score", std::to_string(probe ? probe->CampScore() : 0)},
                       {"last_lock", isLastLock ? "1" : "0"},
                       {"instance_id", lockInstanceId},
                       {"amount", std::to_string(gemCost)}}});
}

// The level id, the timer and both reward lists arrive as finished text and pass through
// unchanged; the numeric fields are turned into text here.
void QVAnalyticsHelper::SendDragonShrineFunnelEvent(const DragonShrineFunnel& f) {
  Send(AnalyticsEvent{"dragon_shrine_funnel",
                      {{"type", f.type},
                       {"shrine_level", std::to_string(f.shrineLevel)},
                       {"level", f.levelId},
                       {"loop_index", std::to_string(f.loopIndex)},
                       {"wishes_collected", std::to_string(f.wishesCollected)},
                       {"total_wishes", std::to_string(f.totalWishes)},
                       {"timer", f.timer},
                       {"current_reward_list", f.currentRewardList},
                       {"reached_reward_tier", std::to_string(f.reachedRewardTier)},
                       {"purchased_rewards", f.purchasedRewardList}}});
}

// The key names differ from the parameters: arcaneLevel goes out as level_id, arcanePower as
// current_xp, and nextGoal as goal. The amount is the gain passed in, not a total worked out here.
void QVAnalyticsHelper::SendArcadiaProgressEvent(std::int32_t arcaneLevel, std::int32_t arcanePower,
                                                 std::int32_t addedAmount, std::int32_t nextGoal) {
  Send(AnalyticsEvent{"arcadia_level_progress",
                      {{"level_id", std::to_string(arcaneLevel)},
                       {"current_xp", std::to_string(arcanePower)},
                       {"amount", std::to_string(addedAmount)},
                       {"goal", std::to_string(nextGoal)}}});
}

void QVAnalyticsHelper::SendArcadiaLevelUpEvent(std::int32_t arcaneLevel) {
  Send(AnalyticsEvent{"arcadia_level_up", {{"level_id", std::to_string(arcaneLevel)}}});
}

// The order of the tests decides the result. A merged chest gives "merge" even when its type is
// "Shop"; after that, the type "Shop" or the id "shopv2_basket" gives "arcadia_shop", and any
// other source keeps its own type text.
std::string QVAnalyticsHelper::ArcadiaChestSourceText(const AnalyticsItemSource& source) {
  if (source.merged) return "merge";
  // An absent id is compared as an empty string, so it cannot match the basket and only the type
  // decides.
  if (source.type == "Shop" || source.id.value_or("") == "shopv2_basket") return "arcadia_shop";
  return source.type;
}

// Counts equal loot ids and lists them in the order of their first appearance. The drops egg,
// coin, egg give [{"rewardId":"egg","quantity":2},{"rewardId":"coin","quantity":1}]; an empty list
// gives "[]".
std::string QVAnalyticsHelper::ArcadiaLootSummary(const std::vector<std::string>& droppedLoots) {
  std::vector<std::pair<std::string, std::int32_t>> groups;
  for (const std::string& loot : droppedLoots) {
    // A linear search over a vector keeps the order of first appearance, which a sorted map would
    // lose.
    auto found = std::find_if(groups.begin(), groups.end(), [&](const auto& group) { return group.first == loot; });
    if (found == groups.end()) groups.emplace_back(loot, 1);
    else ++found->second;
  }
  // The ordered json type keeps rewardId ahead of quantity; the plain json type would sort the
  // keys by name.
  nlohmann::ordered_json summary = nlohmann::ordered_json::array();
  for (const auto& [id, quantity] : groups) summary.push_back({{"rewardId", id}, {"quantity", quantity}});
  return summary.dump();
}

void QVAnalyticsHelper::SendArcadiaChestEvent(const std::string& type, const std::string& chestId,
                                              std::int32_t arcaneLevel, const AnalyticsItemSource& source,
                                              const std::vector<std::string>* droppedLoots) {
  AnalyticsEvent event{"arcadia_chest",
                       {{"type", type},
                        {"level_id", std::to_string(arcaneLevel)},
                        {"chest_id", chestId},
                        {"source", ArcadiaChestSourceText(source)}}};
  // A null pointer leaves the rewards key out altogether, while a list that is present but empty
  // is sent as "[]". The two cases therefore stay distinguishable in the event.
  if (droppedLoots) event.data.Insert("rewards", ArcadiaLootSummary(*droppedLoots));
  Send(std::move(event));
}

// Writes position:count pairs for the positive counts, with positions starting at 0. The counts
// {0, 2, 0, 1} give "1:2,3:1"; if no count is positive the text is empty, which
// SendDragonBookEvent uses to skip the key.
std::string QVAnalyticsHelper::DragonBookEntryText(const std::vector<std::int32_t>& counts) {
  std::string text;
  for (std::size_t position = 0; position < counts.size(); ++position) {
    if (counts[position] <= 0) continue;
    // The comma depends on the text so far, not on the position, so skipped leading counts leave
    // no stray separator.
    if (!text.empty()) text += ",";
    text += std::to_string(position) + ":" + std::to_string(counts[position]);
  }
  return text;
}

void QVAnalyticsHelper::SendDragonBookEvent(
    const std::vector<std::pair<std::string, std::vector<std::int32_t>>>& dragonBookData) {
  AnalyticsEvent event{"dragon_book", {}};
  for (const auto& [key, counts] : dragonBookData) {
    std::string text = DragonBookEntryText(counts);
    // Keys with nothing to show are left out. The others go in through Insert, so the keys in
    // dragonBookData must be distinct: SendEvent drops an event whose key was inserted twice.
    if (!text.empty()) event.data.Insert(key, std::move(text));
  }
  // The callback runs after the common fields are merged, so the debug line shows the data as it
  // is about to be sent.
  Send(std::move(event), AnalyticsCommonFields::Yes,
       [](AnalyticsEventData& data) { Log().Debug("dragon_book {0}", data.ToJson()); });
}

}  // namespace ashvale
