// The board-play events of the analytics helper: a level's start and end, merges and uses (the
// batches and the legacy per-action events), tutorial steps, rewards, chests, bubbles, fog and
// cloud-dungeon unlocks, manual wake and sleep, challenge steps and harvest statistics.

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/ErrorReporting.h"
#include "core/TextFormat.h"
#include "services/AnalyticsMergeEventConsolidator.h"
#include "services/IAnalyticsGameProbe.h"
#include "services/QVAnalyticsHelper.h"

namespace ashvale {
namespace {

// The reports carry numbers and flags as text. Pass only these four types: a string literal would
// convert to bool and come out as "True", while a double or a std::uint32_t fits no overload
// better than another and does not compile.
std::string Text(bool value) { return value ? "True" : "False"; }
std::string Text(std::int32_t value) { return std::to_string(value); }
std::string Text(std::int64_t value) { return std::to_string(value); }
// std::to_string would print six decimals, 1.5 as "1.500000", so floats go through TextFormat.
std::string Text(float value) { return TextFormat::Format("{0}", value); }

void InsertStamina(AnalyticsEventData& data, const AnalyticsStamina& stamina) {
  data.Insert("stamina_total", Text(stamina.total));
  data.Insert("stamina_left", Text(stamina.left));
}

// Writes the counts as one JSON object in the list's order. An empty list gives "{}". A kind
// listed twice keeps its first place and its last count, not the sum: ("wheat", 2), ("wheat", 5)
// gives {"wheat":5}.
std::string CountsJson(const AnalyticsCounts& counts) {
  nlohmann::ordered_json object = nlohmann::ordered_json::object();
  for (const auto& [kind, count] : counts) object[kind] = count;
  // Compact, with non-ASCII text left as UTF-8. The replace handler puts U+FFFD for broken UTF-8,
  // where the default handler would throw and lose the event.
  return object.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

// The two batch consolidators of the process, made on first use. Each finished batch gets the
// common fields and goes out under its event name.
QvAAnalyticsMergeEventConsolidator& MergeConsolidator() {
  // The base size is handed over as a function, not as a number, so that it can be asked for again
  // once the common fields are known or have changed.
  static QvAAnalyticsMergeEventConsolidator s_merges(
      "level", "merge_v2", &QVAnalyticsHelper::ConsolidatedEventBaseSize, [](AnalyticsEventData& event) {
        // Added in the callback, so the common fields hold the values of the moment the batch goes
        // out, not those of the merges in it.
        QVAnalyticsHelper::addCommonFields(event);
        QVAnalyticsHelper::SendEvent("merge_v2", event);
      });
  return s_merges;
}

QVAnalyticsUseEventConsolidator& UseConsolidator() {
  // A separate object from the merge batch: forcing one out leaves the other open.
  static QVAnalyticsUseEventConsolidator s_uses(
      "level", "use_v2", &QVAnalyticsHelper::ConsolidatedEventBaseSize, [](AnalyticsEventData& event) {
        QVAnalyticsHelper::addCommonFields(event);
        QVAnalyticsHelper::SendEvent("use_v2", event);
      });
  return s_uses;
}

}  // namespace

namespace LevelAnalyticsNames {

std::string StartType(bool isHomeLevel, bool newGame) {
  if (isHomeLevel) return "camp";
  return newGame ? "newg" : "midg";
}

// 1, 8 and unlisted numbers share the default, so a new way of ending a level is counted as a
// success until it gets a case of its own.
std::string EndStatus(std::int32_t status) {
  switch (status) {
    case 2: return "lose";
    case 3: return "leave";
    case 4: return "camp";
    case 5: return "restart";
    case 6: return "event_over";
    case 7: return "dragonhome";
    case 9: return "arcadia";
    case 10: return "treasure_tower";
    default: return "success";  // SUCCESS, DRAGON_MISSIONS and anything unknown
  }
}

// Looks in the switch first and falls back to the member names: 18 gives "shop", 19 has no case
// and gives "FlyByShops". The table is read by position, so the names that the switch already
// covers must stay in it; taking one out would shift every later name by one.
std::string BubbleSource(std::int32_t source) {
  // Member names of the loot orb sources, by number.
  static constexpr std::array<const char*, 33> kMembers = {
      "Unknown",        "Player",         "LevelReward",          "DailyLoginBonus",
      "OnTapInteraction", "EventReward",  "EventOffer",           "SeasonBeacon",
      "CampEventBeacon", "GrindingEventBeacon", "DragonHouseBeacon", "DragonMissionsBeacon",
      "FriendGift",     "VictoryChest",   "RoyalPass",            "IAP",
      "Debug",          "CRM",            "Shop",                 "FlyByShops",
      "StarQuest",      "BunnyMayhem",    "DragonMission",        "DenChest",
      "CloudIsle",      "Arcadia",        "TreasureTower",        "StarQuestMigration",
      "LevelUpReward",  "FertileFieldsFogChestReward", "FertileFieldsSplit", "FertileFieldsRewards",
      "ArcadiaPortal"};
  switch (source) {
    case 1: return "player";
    case 2: return "level";
    case 3: return "daily_login_bonus";
    case 4: return "on_tap_interaction";
    case 5: return "event_reward";
    case 6: return "event_offer";
    case 7: return "season_beacon";
    case 8: return "camp_beacon";
    case 9: return "grinding_beacon";
    case 10: return "dragon_house_beacon";
    case 11: return "dragon_missions_beacon";
    case 12: return "friend";
    case 13: return "victory_chest";
    case 14: return "royal_pass";
    case 15: return "iap";
    case 16: return "debug";
    case 17: return "crm";
    case 18: return "shop";
    case 22: return "dragonmissions";
    case 24: return "cloud_isle";
    case 26: return "treasure_tower";
    default: break;
  }
  // Both bounds are needed, since a negative number would turn into a huge index. The table ends
  // at 32, so 33 comes out as "33" and -1 as "-1".
  if (source >= 0 && source < static_cast<std::int32_t>(kMembers.size())) return kMembers[source];
  // A number outside the enumeration has no member name; it is reported as the number.
  return std::to_string(source);
}

}  // namespace LevelAnalyticsNames

// level_index is filled from i_levelWon here but from i_levelPlayed in the end event, so the two
// need not match for one visit. A total that was never set goes out as "-1".
void QVAnalyticsHelper::SendStartLevelEvent(const StartLevelEventData& d) {
  Send(AnalyticsEvent{"start",
                      {{"type", LevelAnalyticsNames::StartType(d.i_isHomeLevel, d.i_newGame)},
                       {"level", d.i_level},
                       {"level_index", Text(d.i_levelWon)},
                       {"game_index", Text(d.i_totalLevelsPlayed)},
                       {"coin", Text(d.i_currentCoin)},
                       {"gem", Text(d.i_currentGem)},
                       {"stone", Text(d.i_currentStone)},
                       {"secret", Text(d.i_isSecret)},
                       {"challenge", Text(d.i_isChallenge)}}});
}

// Built as a local event, not sent in one expression, because the stamina fields depend on the
// level and "challenge" follows them.
void QVAnalyticsHelper::SendEndLevelEvent(const EndLevelEventData& d) {
  AnalyticsEvent event{"endgame",
                       {{"type", LevelAnalyticsNames::EndStatus(d.i_levelEndState)},
                        {"level", d.i_level},
                        {"level_index", Text(d.i_levelPlayed)},
                        {"game_index", Text(d.i_totalLevelsPlayed)},
                        {"duration", Text(d.i_duration)},
                        {"score", Text(d.i_score)},
                        {"merge_count", Text(d.i_mergeCount)},
                        {"moves_count", Text(d.i_movesCount)},
                        {"order_count", Text(d.i_orderCount)},
                        {"combo_count", Text(d.i_comboCount)},
                        {"quest_1", Text(d.i_quest1Completed)},
                        {"quest_2", Text(d.i_quest2Completed)},
                        {"quest_3", Text(d.i_quest3Completed)},
                        {"coin_earned", Text(d.i_coinsEarned)},
                        {"gem_earned", Text(d.i_gemsEarned)},
                        {"stone_earned", Text(d.i_stonesEarned)},
                        {"lh_merge", Text(d.i_noOfTilesHealedByMerge)},
                        {"lh_heart", Text(d.i_noOfTilesHealedByHearts)},
                        {"lh_boost", Text(d.i_noOfTilesHealedByBoosters)},
                        {"lh_end", Text(d.i_noOfTilesHealedAutomaticallyAtEnd)},
                        {"allHealed", Text(d.i_allHealed)},
                        {"secret", Text(d.i_isSecret)},
                        {"optional", Text(d.i_isChallengeOptional)},
                        {"total_dead_tiles", Text(d.i_totalDeadTiles)},
                        {"total_super_deadland_left", Text(d.i_totalSuperDeadLandLeft)},
                        {"total_unhealed_area", Text(d.i_totalHealAmountNeededForDeadTilesAtEnd)},
                        {"total_harvest", Text(d.i_totalHarvest)},
                        {"total_lifeflowers_harvest", Text(d.i_totalLifeflowerHarvest)},
                        {"egg_dragon_merge", Text(d.i_eggDragonMerge)},
                        {"total_lifeflowers_merge", Text(d.i_totalLifeflowerMerge)},
                        {"total_activations", Text(d.i_totalActivations)},
                        {"lh_healed", Text(d.i_noOfTilesHealed)},
                        {"active_missions", Text(d.i_noActiveDmMissions)},
                        {"dm_idle_duration", Text(d.i_dmIdleDuration)}}};
  // Other levels leave both stamina keys out; zeros would read as creatures with no work capacity.
  if (d.i_isHomeLevel) InsertStamina(event.data, d.stamina);
  event.data.Insert("challenge", Text(d.i_isChallengeLevel));
  Send(std::move(event));
}

void QVAnalyticsHelper::SendTutorialEvent(const std::string& level, const std::string& item, std::int32_t step) {
  Send(AnalyticsEvent{"tutorial_funnel", {{"level", level}, {"item", item}, {"step", Text(step)}}});
}

// --- Merges and uses

std::int32_t QVAnalyticsHelper::ConsolidatedEventBaseSize() {
  // The bytes a batch takes before its first entry. While the common fields' size is not known,
  // they count as 0 and the result is the metadata constant alone.
  return CommonEventSizeInMemory().value_or(0) + kAnalyticsMetadataBytesSizeInMemory;
}

// Adds the merge to the open batch under the item's prefab name; the rest of the definition is not
// used. With forceSend the batch is sent after the merge is added, so this merge goes out with the
// ones gathered before it.
void QVAnalyticsHelper::SendMergeEvent(const std::string& level, const AnalyticsItemDefinition& definition,
                                       std::int32_t mergeObjectCount, std::int32_t comboIndex, bool forceSend) {
  QvAAnalyticsMergeEventConsolidator& merges = MergeConsolidator();
  merges.AddEvent(level, definition.prefabName, mergeObjectCount, comboIndex);
  if (forceSend) merges.SendEvent();
}

// Reports one merge as an event of its own, with the item's fields, which the batch does not take
// from here. The lambda holds references to the arguments, so it is valid only while this call
// runs: Send must use it before returning and must not keep it for later. The same holds for the
// other lambdas given to Send below.
void QVAnalyticsHelper::SendMergeEvent_OLD(const std::string& level, const AnalyticsItemDefinition& definition,
                                           std::int64_t itemIID, std::int32_t mergeObjectCount,
                                           std::int32_t comboIndex,
                                           const std::optional<AnalyticsStamina>& homeLevelStamina) {
  AnalyticsEvent event{"merge", {{"level", level}, {"count", Text(mergeObjectCount)}, {"combo", Text(comboIndex)}}};
  Send(std::move(event), AnalyticsCommonFields::Yes, [&](AnalyticsEventData& data) {
    addItemFields(data, &definition, itemIID, {}, {});
    // No value means the merge was not on a home level, and the event then has no stamina keys.
    if (homeLevelStamina) InsertStamina(data, *homeLevelStamina);
  });
}

// Ends the merge batch without adding to it. If no merge has come yet, the call first creates the
// consolidator.
void QVAnalyticsHelper::TrySendCurrentMergeEventCollection() { MergeConsolidator().SendEvent(); }

// Works as SendMergeEvent does, but on the use batch, which takes no object count or combo index.
void QVAnalyticsHelper::SendUseEvent(const std::string& level, const AnalyticsItemDefinition& definition,
                                     bool forceSend) {
  QVAnalyticsUseEventConsolidator& uses = UseConsolidator();
  uses.AddEvent(level, definition.prefabName);
  if (forceSend) uses.SendEvent();
}

void QVAnalyticsHelper::SendUseEvent_OLD(const std::string& level, const AnalyticsItemDefinition& definition,
                                         std::int64_t itemIID,
                                         const std::optional<AnalyticsStamina>& homeLevelStamina) {
  Send(AnalyticsEvent{"use", {{"level", level}}}, AnalyticsCommonFields::Yes, [&](AnalyticsEventData& data) {
    addItemFields(data, &definition, itemIID, {}, {});
    if (homeLevelStamina) InsertStamina(data, *homeLevelStamina);
  });
}

void QVAnalyticsHelper::TrySendCurrentUseEventCollection() { UseConsolidator().SendEvent(); }

// Hands the elapsed time to both batches, creating them if needed. This is the one place here that
// passes time to them, so without regular calls their clocks stand still. Merges go first: if both
// batches are sent in one update, merge_v2 precedes use_v2.
void QVAnalyticsHelper::UpdateConsolidatedEvents(float timeDelta) {
  MergeConsolidator().UpdateState(timeDelta);
  UseConsolidator().UpdateState(timeDelta);
}

// --- Objects

void QVAnalyticsHelper::SendDestroyItemEvent(const std::string& level, const AnalyticsItemDefinition& definition,
                                             std::int64_t itemIID) {
  Send(AnalyticsEvent{"destroy", {{"level", level}}}, AnalyticsCommonFields::Yes,
       [&](AnalyticsEventData& data) { addItemFields(data, &definition, itemIID, {}, {}); });
}

void QVAnalyticsHelper::SendDiscoverEvent(const std::string& level, const AnalyticsItemDefinition& definition,
                                          std::int64_t itemIID) {
  Send(AnalyticsEvent{"discover", {{"level", level}}}, AnalyticsCommonFields::Yes,
       [&](AnalyticsEventData& data) { addItemFields(data, &definition, itemIID, {}, {}); });
}

// The definition may be null; the event then still goes out with its type, level and source, but
// this method adds no price.
void QVAnalyticsHelper::SendChestEvent(const std::string& eventType, const std::string& level,
                                       const AnalyticsItemDefinition* definition, const AnalyticsItemSource& source,
                                       std::int64_t itemIID) {
  AnalyticsEvent event{"chest",
                       {{"type", eventType},
                        {"level", level},
                        {"source_action", source.type},
                        {"source_item_id", source.id},
                        {"source_item_merged", Text(source.merged)}}};
  Send(std::move(event), AnalyticsCommonFields::Yes, [&](AnalyticsEventData& data) {
    addItemFields(data, definition, itemIID, {}, {});
    // Set after addItemFields, so the on-tap gem cost is the last value written here under
    // "price".
    if (definition) data.Set("price", Text(definition->onTapGemCost));
  });
}

// Currency and price come from the caller, not from the definition, so they are reported even when
// the definition is null.
void QVAnalyticsHelper::SendLevelRewardEvent(const std::string& level, const AnalyticsItemDefinition* definition,
                                             std::int64_t itemIID, bool taken, const std::string& currency,
                                             std::int32_t price) {
  AnalyticsEvent event{"level_reward",
                       {{"level", level}, {"taken", Text(taken)}, {"currency", currency}, {"price", Text(price)}}};
  Send(std::move(event), AnalyticsCommonFields::Yes,
       [&](AnalyticsEventData& data) { addItemFields(data, definition, itemIID, {}, {}); });
}

// Reports the bubble's items as counts: "egg", "coin", "egg" becomes {"egg":2,"coin":1}. An empty
// item list gives "{}" and is still sent.
void QVAnalyticsHelper::SendBubbleFunnelEvent(const std::string& type, const std::vector<std::string>& itemList,
                                              std::int32_t source, const std::string& levelName) {
  // A list of pairs searched from the start, not a std::map, keeps the items in the order they
  // first appear. The search makes the work grow with the square of the number of different items,
  // so it suits short lists.
  std::vector<std::pair<std::string, std::int32_t>> counts;
  for (const std::string& item : itemList) {
    const auto found =
        std::find_if(counts.begin(), counts.end(), [&item](const auto& count) { return count.first == item; });
    if (found == counts.end()) {
      counts.emplace_back(item, 1);
    } else {
      ++found->second;
    }
  }
  // ordered_json keeps that order; plain nlohmann::json would sort the keys by name.
  nlohmann::ordered_json items = nlohmann::ordered_json::object();
  for (const auto& [item, count] : counts) items[item] = count;
  std::string level = levelName;
  // A given name wins. Otherwise the current scene's level is used, and if there is no probe or
  // the scene has no level id, the event goes out with an empty level.
  if (level.empty()) {
    const IAnalyticsGameProbe* probe = GameProbe();
    if (probe) level = probe->CurrentScene().levelId.value_or(std::string());
  }
  Send(AnalyticsEvent{"bubble",
                      {{"type", type},
                       {"source", LevelAnalyticsNames::BubbleSource(source)},
                       {"item_list", items.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace)},
                       {"level", level}}});
}

// --- Fog, dragons, challenges, harvests

void QVAnalyticsHelper::SendFogUnlockEvent(const std::string& fogId) {
  Send(AnalyticsEvent{"zone_unlock", {{"zone_id", fogId}}});
}

void QVAnalyticsHelper::SendCloudDungeonUnlockEvent(const std::string& fogId, const AnalyticsItemDefinition* definition,
                                                    std::int64_t guid, const std::optional<std::string>& levelId,
                                                    const std::optional<std::string>& eventName) {
  AnalyticsEvent event{"cloud_unlock", {{"fog_id", fogId}}};
  // A missing level or event name is passed on as no value, not as an empty text.
  event.data.Insert("level", levelId);
  event.data.Insert("event_name", eventName);
  Send(std::move(event), AnalyticsCommonFields::Yes,
       [&](AnalyticsEventData& data) { addItemFields(data, definition, guid, {}, {}); });
}

// Wake and sleep share the event name "wake_dragons" and differ by "type", so a count over the
// name alone mixes the two. The duration belongs to waking only.
void QVAnalyticsHelper::SendManualWakeEvent(std::int32_t count, float time) {
  Send(AnalyticsEvent{"wake_dragons", {{"type", "wake"}, {"total_dragons", Text(count)}, {"duration", Text(time)}}});
}

void QVAnalyticsHelper::SendManualSleepEvent(std::int32_t count) {
  Send(AnalyticsEvent{"wake_dragons", {{"type", "sleep"}, {"total_dragons", Text(count)}}});
}

void QVAnalyticsHelper::SendChallengeFunnelEvent(const std::string& levelName, const std::string& step,
                                                 float cooldown, bool optional) {
  Send(AnalyticsEvent{"challenge_funnel",
                      {{"level", levelName}, {"step", step}, {"cooldown", Text(cooldown)}, {"optional", Text(optional)}}});
}

// Null and empty lists differ: an empty one is reported as "{}", while a null one records an error
// and sends no event.
void QVAnalyticsHelper::SendHarvestInfoEvent(const AnalyticsCounts* userHarvests, const AnalyticsCounts* autoHarvests,
                                             const std::optional<std::string>& levelId) {
  if (!userHarvests || !autoHarvests) {
    // Names a single parameter: if both are null, it is userHarvests.
    ErrorReporting::RecordException("ArgumentNullException", std::string("Value cannot be null. Parameter name: ") +
                                                                 (userHarvests ? "autoHarvests" : "userHarvests"));
    return;
  }
  AnalyticsEvent event{"harvest_info", {{"user", CountsJson(*userHarvests)}, {"auto", CountsJson(*autoHarvests)}}};
  // The level may have no value; the harvests are reported all the same.
  event.data.Insert("level", levelId);
  Send(std::move(event));
}

}  // namespace ashvale
