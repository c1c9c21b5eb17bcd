/*
 * Turns typed game values into named analytics events whose fields are all text, and passes them
 * to Send. Most fields are put in the event before Send; those that must follow the common fields
 * are added by a callback given to Send, and a few events ask for no common fields at all. Values
 * that the caller does not supply, such as beacon levels or land health, are read through
 * GameProbe(), which may be null. The one piece of shared state used here is the progress of the
 * mayhem first-time steps, guarded by a mutex.
 */
#include "services/QVAnalyticsHelper.h"

#include <cstdint>
#include <mutex>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "app/AshvaleAppConfig.h"
#include "app/QVServices.h"
#include "app/TierBasedTuning.h"
#include "core/ContextSlot.h"
#include "core/TextFormat.h"
#include "services/IAnalyticsGameProbe.h"
#include "services/QVAnalyticsHelperState.h"

namespace ashvale {
namespace {

// The set of the game context in use, else the process set (which the game's root adopts).
QVAnalyticsHelperState& State() { return ContextSlot<QVAnalyticsHelperState>::Current(); }

// The event map of a caller's map, in the map's order.
AnalyticsEventData FromMap(const std::map<std::string, std::string>& fields) {
  AnalyticsEventData data;
  // A std::map runs in key order, so the fields leave sorted by key and not in the order in which
  // the caller added them.
  for (const auto& [key, value] : fields) data.Insert(key, value);
  return data;
}

}  // namespace

// The tag is left out when empty, and keys may be null. The caller's own keys are set last, after
// name, message and tag.
void QVAnalyticsHelper::SendErrorEvent(const std::string& name, const std::string& message, const std::string& tag,
                                       const ErrorKeys* keys) {
  AnalyticsEvent event{kErrorEventName, {{"name", name}, {"message", message}}};
  if (!tag.empty()) event.data.Set("tag", tag);
  if (keys) {
    for (const auto& [key, value] : *keys) event.data.Set(key, value);
  }
  Send(std::move(event));
}

void QVAnalyticsHelper::SendLootItemWonEvent(const std::string& type, const std::string& level,
                                             const std::string& itemIdList, const std::string& rollParameters) {
  Send(AnalyticsEvent{"loot_table_usage",
                      {{"type", type}, {"level", level}, {"item_id_list", itemIdList}, {"roll_parameters", rollParameters}}});
}

void QVAnalyticsHelper::SendRewardClaimEvent(const std::string& itemsList, const std::string& step) {
  Send(AnalyticsEvent{"claim_rewards", {{"payload", itemsList}, {"step", step}}});
}

// The zone goes out under the key "room_id".
void QVAnalyticsHelper::SendFlipObjectEvent(const std::string& itemId, const std::string& zone) {
  Send(AnalyticsEvent{"dh_item_rotate", {{"item_id", itemId}, {"room_id", zone}}});
}

void QVAnalyticsHelper::SendDragonHouseCCEvent(const std::string& step, const std::string& tier,
                                               const std::string& item) {
  Send(AnalyticsEvent{"dh_camp_reward_funnel", {{"step", step}, {"home_power_reward_tier", tier}, {"item_id", item}}});
}

// The flag is written as "True" or "False" with a capital letter, the spelling used for flags
// throughout these events.
void QVAnalyticsHelper::SendDHFunnelEvent(const std::string& type, std::int32_t stampsCollected, bool mayhemActive) {
  Send(AnalyticsEvent{"dh_funnel",
                      {{"type", type},
                       {"stamps_collected", std::to_string(stampsCollected)},
                       {"bunny_mayhem_active", mayhemActive ? "True" : "False"}}});
}

namespace {

// The names are sent as event values, so they are spelled out here and do not follow a renamed
// enumerator by themselves.
const char* MayhemStepName(MayhemFunnelStep step) {
  switch (step) {
    case MayhemFunnelStep::start: return "start";
    case MayhemFunnelStep::release_bunny: return "release_bunny";
    case MayhemFunnelStep::collect_bunny: return "collect_bunny";
    case MayhemFunnelStep::finish: return "finish";
    case MayhemFunnelStep::crate: return "crate";
    case MayhemFunnelStep::expired: return "expired";
  }
  // Reached only by a value outside the enumerators, which is then reported as "start".
  return "start";
}

// Only dh_dialogue is tested for; whatever else comes in is reported as "camp_dialogue".
const char* FtueStepName(MayhemFtueStep step) {
  return step == MayhemFtueStep::dh_dialogue ? "dh_dialogue" : "camp_dialogue";
}

const char* FtueTypeName(MayhemFtueType type) {
  switch (type) {
    case MayhemFtueType::undefined: return "undefined";
    case MayhemFtueType::start: return "start";
    case MayhemFtueType::success: return "success";
    case MayhemFtueType::fail: return "fail";
  }
  return "undefined";
}

}  // namespace

// One call sends one or two events. A released bunny gives only the bunny event, a collected bunny
// gives the bunny event and then the funnel event, and the other steps give only the funnel event.
// The item id is used for the bunny event alone.
void QVAnalyticsHelper::SendMayhemFunnelEvent(MayhemFunnelStep step, const std::string& itemId,
                                              const MayhemFunnelValues& values) {
  // At the start the bunny counts are not taken from the running values: the spawn amount counts
  // as left and none as collected. With a spawnAmount of 12, the event says "12" left and "0"
  // collected, whatever bunniesLeft and bunniesCollected hold.
  const bool start = step == MayhemFunnelStep::start;
  AnalyticsEventData data{
      {"time_lapsed", std::to_string(values.secondsElapsed)},
      {"time_left", std::to_string(values.secondsLeft)},
      {"bunnies_left", std::to_string(start ? values.spawnAmount : values.bunniesLeft)},
      {"bunnies_collected", start ? std::string("0") : std::to_string(values.bunniesCollected)},
      {"stamps_collected", std::to_string(values.stampsCollected)}};
  // The step's own keys come after the common fields; a collected bunny's funnel event is the
  // bunny event's map without them.
  if (step == MayhemFunnelStep::release_bunny || step == MayhemFunnelStep::collect_bunny) {
    const bool released = step == MayhemFunnelStep::release_bunny;
    // The map is copied here, not moved, because a collected bunny still needs it for the funnel
    // event below.
    Send(AnalyticsEvent{"bunny_mayhem_bunny", data}, AnalyticsCommonFields::Yes,
         [released, itemId](AnalyticsEventData& bunny) {
           // A release is written with the amount "-1" and a collection with "0".
           bunny.Insert("step", released ? "release" : "collect");
           bunny.Insert("item_id", itemId);
           bunny.Insert("amount", released ? "-1" : "0");
         });
    // Without this return a release would also be sent as a funnel step.
    if (released) return;
  }
  Send(AnalyticsEvent{"bunny_mayhem_funnel", std::move(data)}, AnalyticsCommonFields::Yes,
       [step](AnalyticsEventData& funnel) { funnel.Insert("step", MayhemStepName(step)); });
}

void QVAnalyticsHelper::SendMayhemCrateEvent(const std::string& step, const std::string& crateId,
                                             const std::string& lootJson) {
  AnalyticsEvent event{"bunny_mayhem_crate", {{"step", step}, {"item_id", crateId}}};
  // The loot key is present only when there is loot text, so its absence means that none was
  // given.
  if (!lootJson.empty()) event.data.Insert("loot_item_ids", lootJson);
  Send(std::move(event));
}

// Lets each step move only from undefined to start, and from start to success or fail. Calls of
// start, start, success, fail for one step therefore send two events, start and success; the other
// two calls are dropped without a message. Success and fail are final, so a failed step cannot be
// started again in the same state set.
void QVAnalyticsHelper::TryRegisterMayhemFtueEvent(MayhemFtueStep step, MayhemFtueType type) {
  {
    // The check and the change happen under one lock, so two threads reporting the same step
    // cannot both pass. The block ends before Send, which keeps the sending outside this lock.
    std::lock_guard lock(State().mutex);
    MayhemFtueType& current = State().mayhemFtueStep[step];
    const bool permitted = (current == MayhemFtueType::undefined && type == MayhemFtueType::start) ||
                           (current == MayhemFtueType::start &&
                            (type == MayhemFtueType::success || type == MayhemFtueType::fail));
    if (!permitted) return;
    // Recorded before the event is sent, so the move counts as made whatever becomes of the event.
    current = type;
  }
  Send(AnalyticsEvent{"bunny_mayhem_ftue", {{"step", FtueStepName(step)}, {"type", FtueTypeName(type)}}});
}

void QVAnalyticsHelper::SendAssetCacheClearedEvent(std::int32_t previousVersion, std::int32_t currentVersion) {
  Send(AnalyticsEvent{
      "clear_asset_cache",
      {{"current_version", std::to_string(currentVersion)}, {"previous_version", std::to_string(previousVersion)}}});
}

void QVAnalyticsHelper::SendAssetMapLoadedEvent(std::int64_t version) {
  Send(AnalyticsEvent{"asset_map_version", {{"version", std::to_string(version)}}});
}

void QVAnalyticsHelper::SendSaveEvent(const std::string& type) {
  Send(AnalyticsEvent{"save", {{"type", type}}});
}

// Sent without the common fields. The saved language is also recorded for error reporting under
// "lang_game", which happens on each call, whatever the type is.
void QVAnalyticsHelper::SendLanguageEvent(const std::string& type, const std::string& savedLang,
                                          const std::string& systemLang, const std::string& supportedLang) {
  Send(AnalyticsEvent{"language",
                      {{"type", type}, {"saved_lang", savedLang}, {"system_lang", systemLang}, {"supported_lang", supportedLang}}},
       AnalyticsCommonFields::No);
  ErrorReporting::RecordKey("lang_game", savedLang);
}

void QVAnalyticsHelper::SendDragonHouseGachaEvent(const std::vector<std::string>& items) {
  // The list travels as one field holding a JSON array: the items a and b become ["a","b"], and an
  // empty list becomes []. The strings must be valid UTF-8, since dump() throws on other bytes.
  Send(AnalyticsEvent{"dh_mood_point_gain", {{"source", "purchase_gacha"}, {"item_list", nlohmann::json(items).dump()}}});
}

void QVAnalyticsHelper::SendZenShowcaseEvent() {
  Send(AnalyticsEvent{"showcase", {{"showcase_item", "zen_temples"}}});
}

// Reports for processor, graphics and memory both the fine score, as a number, and the coarse
// tier, as text. The values come from the shared TierBasedTuning instance, so they are as current
// as that instance is at the time of the call. No common fields are added.
void QVAnalyticsHelper::SendTierBasedLoginEvent() {
  const TierBasedTuning& tuning = TierBasedTuning::Instance();
  Send(AnalyticsEvent{"login_device_info",
                      {{"cpu_name", tuning.DeviceInfo.CPUMatched.Original},
                       {"cpu_score", std::to_string(tuning.FineScore.CPU)},
                       {"cpu_tier", FormatText(tuning.CoarseScore.CPU)},
                       {"cpu_match_type", FormatText(tuning.DeviceInfo.CPUMatched.MatchingType)},
                       {"gpu_name", tuning.DeviceInfo.GPUMatched.Original},
                       {"gpu_score", std::to_string(tuning.FineScore.GPU)},
                       {"gpu_tier", FormatText(tuning.CoarseScore.GPU)},
                       {"gpu_match_type", FormatText(tuning.DeviceInfo.GPUMatched.MatchingType)},
                       {"memory_amount", tuning.DeviceInfo.Memory},
                       {"memory_score", std::to_string(tuning.FineScore.Memory)},
                       {"memory_tier", FormatText(tuning.CoarseScore.Memory)}}},
       AnalyticsCommonFields::No);
}

void QVAnalyticsHelper::SendCrashlyticsTimeoutEvent() {
  Send(AnalyticsEvent{"crashlytics_timeout", {}});
}

void QVAnalyticsHelper::SendCloudSaveEvent(const std::string& type, const std::string& screen,
                                           const std::optional<std::string>& details,
                                           AnalyticsCommonFields commonFields) {
  AnalyticsEvent event{"fb_cloud_funnel", {{"type", type}, {"screen", screen}}};
  // An empty text that is present is still sent; only a missing value leaves the key out.
  if (details) event.data.Set("details", *details);
  Send(std::move(event), commonFields);
}

void QVAnalyticsHelper::SendCloudLoggingEvent(const std::string& type, const std::string& queue,
                                              const std::string& files, const std::string& breadcrumbs) {
  Send(AnalyticsEvent{"cloud_logging", {{"type", type}, {"queue", queue}, {"files", files}, {"breadcrumbs", breadcrumbs}}});
}

// Builds the event in a fixed order: the optional gem cost, the mission's position, numbered
// groups for the tasks, then progress and reward. The number of keys therefore changes with the
// number of tasks.
void QVAnalyticsHelper::SendBeaconMissionEvent(const BeaconMissionEventValues& values) {
  AnalyticsEvent event{"beacon_mission", {}};
  // Left out when no value is given, so a spend of 0 can be told from no spend at all.
  if (values.gemsSpent) event.data.Insert("gems_spent", std::to_string(*values.gemsSpent));
  event.data.Insert("beacon", values.beacon);
  event.data.Insert("step", values.step);
  event.data.Insert("level", std::to_string(values.level));
  // This key carries the numeric cursor; the mission's own id goes out below as "new_mission_id".
  event.data.Insert("mission_id", std::to_string(values.missionCursor));
  for (std::size_t i = 0; i < values.tasks.size(); ++i) {
    // Task keys count from 1 while the vector counts from 0. The task at index 0 gives action_1,
    // slot_1, goal_1 and amount_1, so two tasks add eight keys.
    const std::string n = std::to_string(i + 1);
    event.data.Insert("action_" + n, values.tasks[i].action);
    event.data.Insert("slot_" + n, values.tasks[i].slot);
    event.data.Insert("goal_" + n, std::to_string(values.tasks[i].goal));
    event.data.Insert("amount_" + n, std::to_string(values.tasks[i].amount));
  }
  event.data.Set("new_mission_id", values.missionId);
  event.data.Set("completed", values.completed ? "True" : "False");
  event.data.Set("beacon_progress", std::to_string(values.beaconProgress));
  event.data.Set("beacon_progress_in_level", std::to_string(values.beaconProgressInLevel));
  event.data.Set("ready_to_upgrade", values.readyToUpgrade ? "True" : "False");
  event.data.Set("reward", values.reward);
  Send(std::move(event));
}

void QVAnalyticsHelper::SendLinkIdEvent(const std::string& type, const std::string& id) {
  Send(AnalyticsEvent{"link_id", {{"type", type}, {"linked_id", id}}});
}

void QVAnalyticsHelper::SendVireqAssignmentEvent(const std::string& type, const std::string& source,
                                                 const std::string& experimentId, const std::string& variant,
                                                 const std::string& previousVariant,
                                                 AnalyticsCommonFields commonFields) {
  AnalyticsEvent event{"vireq_users", {{"type", type}}};
  // The table holds pointers, so the strings are not copied just to be tested. It may point at the
  // parameters because it is used only within this call.
  const std::pair<const char*, const std::string*> fields[] = {{"vireq_event_experiment", &experimentId},
                                                               {"vireq_event_variant", &variant},
                                                               {"vireq_event_prev_variant", &previousVariant},
                                                               {"vireq_source", &source}};
  // An empty value leaves its key out. With only a source given, the event has "type" and
  // "vireq_source" and nothing from the other three.
  for (const auto& [name, value] : fields)
    if (!value->empty()) event.data.Insert(name, *value);
  Send(std::move(event), commonFields);
}

void QVAnalyticsHelper::SendAndroidMigrationEvent(const std::string& type, const std::string& step) {
  Send(AnalyticsEvent{"android_migration", {{"type", type}, {"step", step}}});
}

void QVAnalyticsHelper::SendPlayerPrefsEvent(std::map<std::string, std::string> payload) {
  Send(AnalyticsEvent{"player_prefs", FromMap(payload)});
}

void QVAnalyticsHelper::SendEndEventPopupInfoEvent(std::map<std::string, std::string> fields) {
  Send(AnalyticsEvent{"DEBUG_END_EVENT_POPUP_INFO", FromMap(fields)});
}

// The item fields and the gem amount are added by the callback, after the common fields. A null
// definition is allowed and reaches addItemFields as null.
void QVAnalyticsHelper::SendProgressionDupeEvent(const std::string& step, const AnalyticsItemDefinition* definition,
                                                 std::int64_t instanceId, double cooldown, const std::string& levelId,
                                                 std::int64_t gemAmount) {
  // The callback gets its own copy of the definition, so it does not depend on how long the
  // caller's object lives.
  std::optional<AnalyticsItemDefinition> item;
  if (definition) item = *definition;
  Send(AnalyticsEvent{"progression_dupe_funnel",
                      {{"step", step}, {"cooldown", TextFormat::ToText(cooldown)}, {"level", levelId}}},
       AnalyticsCommonFields::Yes, [item = std::move(item), instanceId, gemAmount](AnalyticsEventData& data) {
         addItemFields(data, item ? &*item : nullptr, instanceId, {}, {});
         // Comes after the item fields, and is written for an amount of 0 too.
         data.Insert("amount", std::to_string(gemAmount));
       });
}

void QVAnalyticsHelper::SendAlarmFunnelEvent(const std::string& type, const std::string& alarmId,
                                             const std::string& alarmIndex) {
  Send(AnalyticsEvent{"alarm_funnel", {{"type", type}, {"alarm_id", alarmId}, {"alarm_index", alarmIndex}}});
}

void QVAnalyticsHelper::SendDailyLoginUnlockEvent(const std::string& type) {
  Send(AnalyticsEvent{"daily_login_unlock", {{"type", type}}});
}

void QVAnalyticsHelper::SendDMFtue(const std::string& step, const std::string& type) {
  // An empty step means there is nothing to report, and no event is sent.
  if (step.empty()) return;
  Send(AnalyticsEvent{"dm_ftue", {{"step", step}, {"type", type}}});
}

void QVAnalyticsHelper::SendDMBeaconFunnelEvent(const std::string& type) {
  Send(AnalyticsEvent{"dm_beacon_funnel", {{"type", type}}});
}

// The world id is sent as "location_id", next to the progress and the amount required.
void QVAnalyticsHelper::SendDMWorldFunnelEvent(const std::string& step, const std::string& worldId,
                                               std::int32_t required, std::int32_t progress) {
  Send(AnalyticsEvent{"dm_world_funnel",
                      {{"step", step}, {"location_id", worldId}, {"required", std::to_string(required)},
                       {"progress", std::to_string(progress)}}});
}

// The mastery text is passed on as it comes; the caller has to supply it as ready JSON.
void QVAnalyticsHelper::SendDMMasteryStats(std::int32_t totalMastery, const std::string& jsonMastery) {
  Send(AnalyticsEvent{"dm_mastery_stats",
                      {{"total_mastery", std::to_string(totalMastery)}, {"island_mastery", jsonMastery}}});
}

void QVAnalyticsHelper::SendDMMissionReward(const std::string& missionId, const std::string& missionInstance,
                                            const std::string& type, const std::string& itemId,
                                            std::int32_t quantity) {
  Send(AnalyticsEvent{"dm_mission_reward",
                      {{"mission_id", missionId},
                       {"mission_instance", missionInstance},
                       {"type", type},
                       {"item_id", itemId},
                       {"quantity", std::to_string(quantity)}}});
}

// The gem cost goes out as "amount", while "quantity" is the number of items.
void QVAnalyticsHelper::SendDMBonusChest(const std::string& missionId, const std::string& missionInstance,
                                         const std::string& itemId, std::int32_t quantity, std::int32_t gemCost,
                                         std::int32_t position, std::int32_t freeLoot, std::int32_t paidLoot,
                                         std::int32_t remainingLoot) {
  Send(AnalyticsEvent{"dm_bonus_chest",
                      {{"mission_id", missionId},
                       {"mission_instance", missionInstance},
                       {"item_id", itemId},
                       {"quantity", std::to_string(quantity)},
                       {"amount", std::to_string(gemCost)},
                       {"position", std::to_string(position)},
                       {"free_loot", std::to_string(freeLoot)},
                       {"paid_loot", std::to_string(paidLoot)},
                       {"remaining_loot", std::to_string(remainingLoot)}}});
}

// Flattens the whole funnel record into one event. Each key is written whatever its value, so an
// unused stone appears as an empty text and an unused number as its stored value.
void QVAnalyticsHelper::SendDMMissionFunnelEvent(const DMMissionFunnel& f) {
  const auto number = [](std::int32_t value) { return std::to_string(value); };
  // Formatted through TextFormat because std::to_string would write a float with six decimals, 0.5
  // as "0.500000".
  const auto decimal = [](float value) { return TextFormat::Format("{0}", value); };
  Send(AnalyticsEvent{"dm_mission_funnel",
                      {{"step", f.step},
                       {"mission_id", f.missionId},
                       {"mission_instance", f.missionInstance},
                       {"display_name", f.missionName},
                       {"island", f.worldId},
                       {"difficulty", f.difficulty},
                       {"duration", number(f.duration)},
                       {"energy_cost", number(f.energyCost)},
                       {"charge", number(f.charge)},
                       {"charge_required", number(f.chargeRequired)},
                       {"charge_status", f.chargeStatus},
                       {"total_badges", number(f.totalBadges)},
                       {"dragons", f.dragonsJson},
                       {"stone_1", f.stone1},
                       {"stone_2", f.stone2},
                       {"stone_3", f.stone3},
                       {"mastery_required", decimal(f.masteryRequired)},
                       {"mastery_reached", decimal(f.masteryReached)},
                       {"start_price", number(f.startPrice)},
                       {"skip_price", number(f.skipPrice)},
                       {"free_loot", number(f.freeLoot)},
                       {"paid_loot", number(f.paidLoot)},
                       {"remaining_loot", number(f.remainingLoot)}}});
}

// The dragon's power contribution is the one field added after the common fields; the others are
// in the event before Send.
void QVAnalyticsHelper::SendDMDragonFunnel(const std::string& type, const std::string& missionId,
                                           const std::string& missionInstance, const std::string& itemId,
                                           const std::string& itemFid, std::int32_t level, std::int32_t cost,
                                           std::int32_t dPower, bool autoFill, std::int32_t totalReqDp, bool sleeping,
                                           std::int32_t position) {
  const auto flag = [](bool value) { return std::string(value ? "True" : "False"); };
  Send(AnalyticsEvent{"dm_dragon_funnel",
                      {{"type", type},
                       {"mission_id", missionId},
                       {"mission_instance", missionInstance},
                       {"item_id", itemId},
                       {"item_fid", itemFid},
                       {"level", std::to_string(level)},
                       {"cost", std::to_string(cost)},
                       {"autofill", flag(autoFill)},
                       {"total_required_dp", std::to_string(totalReqDp)},
                       {"sleeping", flag(sleeping)},
                       {"position", std::to_string(position)}}},
       AnalyticsCommonFields::Yes,
       [dPower](AnalyticsEventData& data) { data.Set("d_power_contr", std::to_string(dPower)); });
}

void QVAnalyticsHelper::SendDMBoost(const std::string& missionId, const std::string& missionInstance,
                                    const std::string& boostId, const std::string& step, std::int32_t amount,
                                    std::int32_t slotNumber) {
  Send(AnalyticsEvent{"dm_boost",
                      {{"mission_id", missionId},
                       {"mission_instance", missionInstance},
                       {"boost_id", boostId},
                       {"step", step},
                       {"amount", std::to_string(amount)},
                       {"slot_number", std::to_string(slotNumber)}}});
}

// Packs the two item counts into one field each, as JSON objects, and adds the five tile counts as
// plain numbers.
void QVAnalyticsHelper::SendItemListEvent(const std::map<std::string, std::int32_t>& freeItems,
                                          const std::map<std::string, std::int32_t>& bubbledItems,
                                          std::int32_t openTileCount, std::int32_t emptyTileCount,
                                          std::int32_t occupiedTileCount, std::int32_t healedTileCount,
                                          std::int32_t deadTileCount) {
  const auto counts = [](const std::map<std::string, std::int32_t>& map) {
    // Starting from an explicit object makes an empty map come out as {}; a default JSON value
    // would be written as null. Two free eggs give {"egg":2} if the item is named egg.
    nlohmann::json object = nlohmann::json::object();
    for (const auto& [name, count] : map) object[name] = count;
    return object.dump();
  };
  Send(AnalyticsEvent{"item_list",
                      {{"item_list", counts(freeItems)},
                       {"bubble_list", counts(bubbledItems)},
                       {"open_tiles", std::to_string(openTileCount)},
                       {"empty_tiles", std::to_string(emptyTileCount)},
                       {"occupied_tiles", std::to_string(occupiedTileCount)},
                       {"healed_tiles", std::to_string(healedTileCount)},
                       {"dead_tiles", std::to_string(deadTileCount)}}});
}

// The caller passes the limits, but the child-mode flag is read from AshvaleAppConfig at the time
// of the call.
void QVAnalyticsHelper::SendRewardedFunnelEvent(const std::string& type, const std::string& step,
                                                std::int32_t gemAmount, bool enabled, bool isRateLimited,
                                                bool isCostLimited) {
  const auto flag = [](bool value) { return std::string(value ? "True" : "False"); };
  AnalyticsEvent event{"rewarded_funnel",
                       {{"rewarded_type", type},
                        {"step", step},
                        {"enabled", flag(enabled)},
                        {"rate_limited", flag(isRateLimited)},
                        {"cost_limited", flag(isCostLimited)},
                        {"child_mode_on", flag(AshvaleAppConfig::CHILD_MODE_ON())}}};
  // Written after the common fields, over their "gem_amount" neighbour.
  Send(std::move(event), AnalyticsCommonFields::Yes, [gemAmount](AnalyticsEventData& data) {
    // Zero and negative amounts leave the key out, so its presence means that gems were involved.
    if (gemAmount > 0) data.Set("w2e_gem_amount", std::to_string(gemAmount));
  });
}

void QVAnalyticsHelper::SendFirstStepsEvent(const std::string& levelId, const std::string& tutorialId,
                                            const std::string& step) {
  Send(AnalyticsEvent{"first_steps", {{"level", levelId}, {"tutorial_id", tutorialId}, {"step_number", step}}});
}

void QVAnalyticsHelper::SendBeaconFunnelEvent(const std::string& beacon, const std::string& step, std::int32_t level,
                                              const std::string& reward, const std::string& funnelType) {
  AnalyticsEvent event{"beacon_funnel", {{"beacon", beacon}, {"level", std::to_string(level)}, {"step", step}}};
  // The reward is reported only for the step spelled exactly "upgrade"; for other steps a given
  // reward is ignored.
  if (step == "upgrade" && !reward.empty()) event.data.Insert("reward", reward);
  if (!funnelType.empty()) event.data.Insert("type", funnelType);
  Send(std::move(event));
}

namespace {

// Every beacon type in the order the events list them, "None" last.
constexpr std::pair<FeatureBeaconType, const char*> kBeaconTypes[] = {
    {FeatureBeaconType::GrindingEvent, "GrindingEvent"}, {FeatureBeaconType::Season, "Season"},
    {FeatureBeaconType::CampEvent, "CampEvent"},         {FeatureBeaconType::DragonHouse, "DragonHouse"},
    {FeatureBeaconType::DragonMissions, "DragonMissions"}, {FeatureBeaconType::CloudIsle, "CloudIsle"},
    {FeatureBeaconType::Arcadia, "Arcadia"},             {FeatureBeaconType::TreasureTower, "TreasureTower"},
    {FeatureBeaconType::None, "None"}};

}  // namespace

// Writes one key for each entry of kBeaconTypes, such as "beacon_Season". The names in that table
// are therefore part of the event's keys, and a beacon type missing from it would not be reported.
// Without a game probe the keys are still written, all with 0.
void QVAnalyticsHelper::AddBeaconLevels(AnalyticsEventData& data) {
  // Only read: a beacon without progress reports level 0 and gets no record.
  const IAnalyticsGameProbe* probe = GameProbe();
  for (const auto& [type, name] : kBeaconTypes)
    data.Set(std::string("beacon_") + name, std::to_string(probe ? probe->BeaconLevel(type) : 0));
}

// Writes both land counts or neither. Without a probe, or when the probe has no board to report
// on, the keys are left out instead of being sent as 0, which would read as a real count.
void QVAnalyticsHelper::AddLandHealth(AnalyticsEventData& data) {
  const IAnalyticsGameProbe* probe = GameProbe();
  const auto land = probe ? probe->BoardLandHealth() : std::nullopt;
  if (!land) return;
  data.Set("healed_land", std::to_string(land->healed));
  data.Set("dead_land", std::to_string(land->dead));
}

// The key appears only when the probe gives a score, so a score of 0 stays distinct from no score.
void QVAnalyticsHelper::AddDenScore(AnalyticsEventData& data) {
  const IAnalyticsGameProbe* probe = GameProbe();
  if (const auto score = probe ? probe->DenEventScore() : std::nullopt) data.Set("den_score", std::to_string(*score));
}

// The beacon levels are read when the event is built, so they show the state at the moment of this
// call.
void QVAnalyticsHelper::SendEventFunnelEvent(const std::string& eventName, const std::string& step) {
  AnalyticsEvent event{"event_funnel", {{"event_name", eventName}, {"step", step}}};
  AddBeaconLevels(event.data);
  Send(std::move(event));
}

void QVAnalyticsHelper::SendEventOverDoubleEvent(const std::string& step, const std::vector<std::int32_t>& objectIndices,
                                                 std::int32_t totalObjects, std::int32_t spinNumber,
                                                 const std::string& gemAmount) {
  AnalyticsEvent event{"event_double_popup",
                       {{"step", step},
                        {"spin_number", std::to_string(spinNumber)},
                        {"amount", gemAmount},
                        {"total_objects", std::to_string(totalObjects)}}};
  Send(std::move(event), AnalyticsCommonFields::Yes, [objectIndices](AnalyticsEventData& data) {
    // At most three objects are listed, numbered from 1: the indices 4, 7, 9, 2 give object_1 "4",
    // object_2 "7" and object_3 "9". The last one is dropped, while total_objects still carries
    // the caller's own total.
    for (std::size_t i = 0; i < objectIndices.size() && i < 3; ++i)
      data.Insert("object_" + std::to_string(i + 1), std::to_string(objectIndices[i]));
  });
}

void QVAnalyticsHelper::SendEventOverPopupEvent(const std::string& taken, const AnalyticsItemDefinition* definition,
                                                std::int64_t instanceId, const std::string& fractionOfTier,
                                                const std::string& gemAmount) {
  AnalyticsEvent event{"event_over_popup",
                       {{"taken", taken}, {"fraction_of_tier_complete", fractionOfTier}, {"amount", gemAmount}}};
  // Copied for the callback, which then needs nothing from the caller's object; a null definition
  // becomes an empty optional.
  const std::optional<AnalyticsItemDefinition> item =
      definition ? std::optional<AnalyticsItemDefinition>(*definition) : std::nullopt;
  Send(std::move(event), AnalyticsCommonFields::Yes, [item, instanceId](AnalyticsEventData& data) {
    addItemFields(data, item ? &*item : nullptr, instanceId, {}, {});
  });
}

void QVAnalyticsHelper::SendEventLeaderboard(const std::string& eventName, const std::string& type, std::int32_t rank,
                                             std::int32_t groupCount) {
  AnalyticsEvent event{"event_leaderboard",
                       {{"event_name", eventName}, {"type", type}, {"pvp_group_rank", std::to_string(rank)}}};
  // A group count of 0 or less is taken as unknown and left out, whereas the rank is sent in each
  // case.
  if (groupCount > 0) event.data.Set("pvp_group_count", std::to_string(groupCount));
  Send(std::move(event));
}

namespace {

// Makes the callback that the score, reward and coin events give to Send, so that their item
// fields follow the common fields. The definition is copied into it, and a null one is kept as
// empty and passed on as null.
std::function<void(AnalyticsEventData&)> ItemFieldsAfterCommon(const AnalyticsItemDefinition* definition,
                                                                std::int64_t instanceId) {
  std::optional<AnalyticsItemDefinition> item;
  if (definition) item = *definition;
  return [item = std::move(item), instanceId](AnalyticsEventData& data) {
    QVAnalyticsHelper::addItemFields(data, item ? &*item : nullptr, instanceId, {}, {});
  };
}

}  // namespace

// Joins the caller's figures with two values read from the game: the den score and the
// wishing-well goal. Either is left out when the probe does not supply it. The item is described
// by its definition alone, with 0 as the instance id.
void QVAnalyticsHelper::SendEventScoreEvent(const std::string& eventName, const std::string& type,
                                            const AnalyticsItemDefinition* definition, std::int32_t amount,
                                            std::int32_t score, std::int32_t multiplier, float duration) {
  AnalyticsEvent event{"event_score",
                       {{"event_name", eventName},
                        {"type", type},
                        {"amount", std::to_string(amount)},
                        {"score", std::to_string(score)},
                        {"multi", std::to_string(multiplier)},
                        {"duration", std::to_string(static_cast<std::int64_t>(duration))}}};
  AddDenScore(event.data);
  const IAnalyticsGameProbe* probe = GameProbe();
  if (const auto goal = probe ? probe->WishingWellGoalId() : std::nullopt) event.data.Set("goal_id", *goal);
  Send(std::move(event), AnalyticsCommonFields::Yes, ItemFieldsAfterCommon(definition, 0));
}

// Adds land health and beacon levels to the reward, both read at the time of the call. The
// duration loses its fraction in the cast, so 12.9 is sent as "12".
void QVAnalyticsHelper::SendEventRewardEvent(const std::string& eventName, const std::string& tierId,
                                             const AnalyticsItemDefinition* definition, float duration,
                                             const std::string& rewardType, std::int32_t count) {
  AnalyticsEvent event{"event_reward",
                       {{"event_name", eventName},
                        {"tier_id", tierId},
                        {"type", rewardType},
                        {"duration", std::to_string(static_cast<std::int64_t>(duration))},
                        {"amount", std::to_string(count)}}};
  AddLandHealth(event.data);
  AddBeaconLevels(event.data);
  Send(std::move(event), AnalyticsCommonFields::Yes, ItemFieldsAfterCommon(definition, 0));
}

void QVAnalyticsHelper::SendEventWishingWellCoin(const std::string& eventName, const AnalyticsItemDefinition* definition,
                                                 const std::string& type) {
  Send(AnalyticsEvent{"ww_coin", {{"event_name", eventName}, {"type", type}}}, AnalyticsCommonFields::Yes,
       ItemFieldsAfterCommon(definition, 0));
}

// Drops the fraction of a minute and then adds one, so the last minute still counts as 1. For 90
// seconds 1.5 becomes 1 and the result is 2; exactly 60 seconds also give 2, and 0 seconds give 1.
std::int64_t QVAnalyticsHelper::WishingWellExpiryMinutes(double secondsLeft) {
  const auto minutes = static_cast<std::int64_t>(secondsLeft / 60.0) + 1;
  // Guards the past: -30 seconds still give 1, because the cast rounds towards zero, while -200
  // seconds give -3 + 1 = -2, which is reported as 0.
  return minutes >= 1 ? minutes : 0;
}

// Without an active goal the goal keys stay in the event, with "None" for id and type and "0" for
// the time left. As a running goal with no seconds left gives 1, it can still be told from that
// case.
void QVAnalyticsHelper::SendEventWishingWell(const std::string& eventName, const std::string& type, std::int32_t score,
                                             float duration) {
  const IAnalyticsGameProbe* probe = GameProbe();
  const auto goal = probe ? probe->ActiveWishingWellGoal() : std::nullopt;
  AnalyticsEvent event{"ww_funnel",
                       {{"event_name", eventName},
                        {"type", type},
                        {"goal_id", goal ? goal->goalId : "None"},
                        {"goal_type", goal ? goal->goalType : "None"},
                        {"exp_time", std::to_string(goal ? WishingWellExpiryMinutes(goal->secondsLeft) : 0)},
                        {"score", std::to_string(score)},
                        {"duration", std::to_string(static_cast<std::int64_t>(duration))}}};
  AddDenScore(event.data);
  AddLandHealth(event.data);
  Send(std::move(event));
}

// The slotCount argument is sent as "chest_slot".
void QVAnalyticsHelper::SendRewardChestEvent(const std::string& chestType, const std::string& step,
                                             const std::string& chestId, std::int32_t slotCount, std::int32_t cooldown) {
  Send(AnalyticsEvent{"reward_chests",
                      {{"chest_type", chestType},
                       {"step", step},
                       {"chest_id", chestId},
                       {"chest_slot", std::to_string(slotCount)},
                       {"chest_cooldown", std::to_string(cooldown)}}});
}

void QVAnalyticsHelper::SendProfileEvent(const std::string& name) { Send(AnalyticsEvent{"profile", {{"name", name}}}); }

void QVAnalyticsHelper::SendFriendsEvent(const std::string& type, const std::string& nimbrelId,
                                         const std::string& addFriendType) {
  Send(AnalyticsEvent{"friends", {{"type", type}, {"nimbrel_id", nimbrelId}, {"add_friend_type", addFriendType}}});
}

void QVAnalyticsHelper::SendUIEvent_Revised(const std::string& button, const std::string& screen) {
  AnalyticsEvent event{"ui", {{"type", button}}};
  // An explicit screen wins; an empty one falls back to the active screen's name. If that gives
  // nothing either, the event goes out without a "screen" key.
  const std::optional<std::string> shown = screen.empty() ? GetActiveScreenName() : screen;
  if (shown && !shown->empty()) event.data.Set("screen", *shown);
  Send(std::move(event));
}

void QVAnalyticsHelper::SendFriendInviteEvent(const std::string& type, const std::vector<std::string>& ids) {
  std::string joined;
  // The separator is added only once there is text before it: the ids 7 and 8 give "7, 8", a
  // single id stands alone, and an empty list sends an empty value.
  for (const std::string& id : ids) joined += (joined.empty() ? "" : ", ") + id;
  Send(AnalyticsEvent{"friends_invite", {{"type", type}, {"invited_user_fb_id", joined}}});
}

void QVAnalyticsHelper::SendEventCompetitionServerError(const std::string& type) {
  Send(AnalyticsEvent{"den_event_server_error", {{"type", type}}});
}

}  // namespace ashvale
