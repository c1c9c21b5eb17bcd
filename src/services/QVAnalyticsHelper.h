#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <utility>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/AnalyticsEventData.h"
#include "app/AndroidDeviceInfo.h"
#include "app/ICRMOfferManagementService.h"
#include "core/CurrencyID.h"
#include "core/ErrorReporting.h"
#include "services/LevelAnalyticsEvents.h"
#include "services/LoadEventType.h"
#include "services/StoreAnalyticsTypes.h"
#include "services/TreasureTowerFunnelEvent.h"

namespace ashvale {

class AVCRMOffer;

// One analytics event as it is handed to the analytics service: its name and its data map.
struct AnalyticsEvent {
  std::string name;
  AnalyticsEventData data;
};

class IAnalyticsGameProbe;

// What the item fields of an event describe of an object's definition (the board's definitions
// hand these in).
struct AnalyticsItemDefinition {
  std::string englishName;
  std::int32_t itemLevel = 0;
  std::string chainKey;    // the chain's localisation key
  std::string prefabName;
  std::int32_t chainPosition = 0;
  std::int32_t onTapGemCost = 0;  // the gem cost of its tap behaviour; 0 without one
};

// How the app was opened: by the player, or from a notification.
enum class NotificationLoginType { Normal = 0, Notification = 1 };

// Whether an analytics event carries the common fields.
enum class AnalyticsCommonFields { No, Yes };

// The values of one beacon mission event ("beacon_mission"): the beacon, the step, the beacon level,
// the mission cursor, one row per task, the mission's id and state, the beacon's mission counts,
// whether an upgrade is ready, the reward and the gems paid.
struct BeaconMissionEventValues {
  struct Task {
    std::string action;  // "Give", or the member name of the counted board action
    std::string slot;    // the task's target
    std::int32_t goal = 0;
    std::int32_t amount = 0;
  };
  std::string beacon;
  std::string step;
  std::int32_t level = 0;
  std::int32_t missionCursor = -1;
  std::vector<Task> tasks;
  std::string missionId;
  bool completed = false;
  std::int32_t beaconProgress = 0;
  std::int32_t beaconProgressInLevel = 0;
  bool readyToUpgrade = false;
  std::string reward;
  std::optional<std::int32_t> gemsSpent;  // none for the season beacon's events
};

// The bunny mayhem's analytics steps and first-time-experience states.
enum class MayhemFunnelStep { start = 0, release_bunny = 1, collect_bunny = 2, finish = 3, crate = 4, expired = 5 };
enum class MayhemFtueStep { dh_dialogue = 0, camp_dialogue = 1 };
enum class MayhemFtueType { undefined = 0, start = 1, success = 2, fail = 3 };

// The mayhem's values a funnel event carries, as the dragon house reads them.
struct MayhemFunnelValues {
  std::int64_t secondsElapsed = 0;
  std::int64_t secondsLeft = 0;
  std::int32_t bunniesLeft = 0;
  std::int32_t bunniesCollected = 0;
  std::int32_t spawnAmount = 0;  // the configured batch: "bunnies_left" of the step start
  std::int32_t stampsCollected = 0;
};

// Builds the game's analytics events and hands them to the analytics service of the service
// locator. Each builder fills an event map with its own keys, adds the common fields (the player's
// state, read through the game probe once the game data is loaded) and sends it. A builder called
// off the main thread hands itself over to the main thread first.
class QVAnalyticsHelper {
 public:
  static constexpr const char* kErrorEventName = "game_error";

  // Hands a finished event to the analytics service. An event with a key inserted twice is logged
  // and dropped (an assertion in debug builds); a throwing service is caught and reported once (the
  // crash-reporter key "analytics_event_name" and the exception), and a failure while that report's
  // own error event is sent is not reported again. Without an analytics service nothing is sent.
  static void SendEvent(const std::string& eventName, const AnalyticsEventData& eventData);
  // Inserts the common fields into the map; nothing before the game data is loaded or without a
  // probe. The first event that gets them fixes the common-event size.
  static void addCommonFields(AnalyticsEventData& eventData);
  // Inserts "item", "item_level", "item_fid", "item_iid", "item_id" and "item_co".
  static void addItemFields(AnalyticsEventData& eventData, const AnalyticsItemDefinition* definition,
                            std::int64_t instanceId, const std::string& name, const std::string& familyId);
  // What the common fields read of the game; nullptr: none (no common fields). The probe outlives
  // its installation.
  static void SetGameProbe(const IAnalyticsGameProbe* probe);
  // The in-memory size of the first event that received the common fields; none before.
  static std::optional<std::int32_t> CommonEventSizeInMemory();
  static constexpr std::int32_t kAnalyticsMetadataBytesSizeInMemory = 500;

  // The load funnel: "load" (only with the setting EnableLoadV1Events) and "load_v3" (only with
  // EnableLoadV3Events), each marking its step in the funnel's flag bits first.
  static void SendLoadEvent(LoadEventType step);
  static void SendLoadEventV3(LoadEventTypeV3 step);
  // The one-bit flag of a step: the distinct step values in ascending order get 1, 2, 4, ...
  static std::uint32_t LoadEventFlag(LoadEventType step);
  static std::uint32_t LoadEventV3Flag(LoadEventTypeV3 step);
  // The binary digits of the bits, padded on the left with "0" to 16 characters.
  static std::string FlagBitsText(std::uint32_t bits);

  // A fresh session id: the user id, "_" and a 32-bit hash of the local time's ticks.
  static std::string GetSessionId();
  // The ids that pair the two memory-statistics events around one occurrence: before the event a
  // fresh id is kept for the type; after it the kept id is handed out once (a fresh one when none).
  enum class MemoryStatsEventType { scene_load = 1, scene_friend_load = 2, dragon_book_opened = 3, shop_opened = 5, level_load = 7 };
  static std::string MemoryEventId(MemoryStatsEventType type, bool sentBeforeEvent);

  // The event "game_error" with "name" and "message", "tag" when the tag is not empty, and every
  // entry of the keys (an entry named "name", "message" or "tag" replaces that value).
  static void SendErrorEvent(const std::string& name, const std::string& message, const std::string& tag = {},
                             const ErrorKeys* keys = nullptr);

  // The event "clear_asset_cache" with "current_version" and "previous_version": the cached bundles
  // were flushed because the remote flush number rose.
  static void SendAssetCacheClearedEvent(std::int32_t previousVersion, std::int32_t currentVersion);
  // The event "asset_map_version" with "version": the asset map the start-up loaded.
  static void SendAssetMapLoadedEvent(std::int64_t version);

  // The event "save" with "type" = the type text (a short code of what happened to a save).
  static void SendSaveEvent(const std::string& type);

  // Fixes the session id of this process (GetSessionId). Called once when the core services are
  // up, before the first load event.
  static void CreateSessionId();
  // The session id; empty before CreateSessionId.
  static std::string SessionInstance();
  // The event "login_device_info" with the device-tier names, fine scores, tiers and match kinds.
  static void SendTierBasedLoginEvent();
  // The event "crashlytics_timeout": the crash reporter's start timed out.
  static void SendCrashlyticsTimeoutEvent();
  // The event "vireq_users": "type", then "vireq_event_experiment", "vireq_event_variant",
  // "vireq_event_prev_variant" and "vireq_source" when not empty; the common fields when asked.
  static void SendVireqAssignmentEvent(const std::string& type, const std::string& source,
                                       const std::string& experimentId, const std::string& variant,
                                       const std::string& previousVariant, AnalyticsCommonFields commonFields);
  // "beacon_mission": "gems_spent" (when given), "beacon", "step", "level", "mission_id" (the cursor),
  // "action_N", "slot_N", "goal_N", "amount_N" for the tasks numbered from 1, "new_mission_id",
  // "completed", "beacon_progress", "beacon_progress_in_level", "ready_to_upgrade" and "reward".
  static void SendBeaconMissionEvent(const BeaconMissionEventValues& values);
  // The event "link_id" with "type" and "linked_id".
  static void SendLinkIdEvent(const std::string& type, const std::string& id);
  // The event "android_migration" with "type" ("fail", "success") and "step" (the step that failed,
  // or "success") of the one-time move of the save database.
  static void SendAndroidMigrationEvent(const std::string& type, const std::string& step);
  // "player_prefs": the size of the stored preferences (counts, the longest keys, total length).
  static void SendPlayerPrefsEvent(std::map<std::string, std::string> payload);
  // "DEBUG_END_EVENT_POPUP_INFO": the live event's save record when its event-over dialog opens.
  static void SendEndEventPopupInfoEvent(std::map<std::string, std::string> fields);
  // "item_list": the counts of the objects on a board ("item_list") and in its loot orbs
  // ("bubble_list"), each a JSON object of template name to count, and the board's cells: open,
  // empty, occupied, healed (living) and dead.
  static void SendItemListEvent(const std::map<std::string, std::int32_t>& freeItems,
                                const std::map<std::string, std::int32_t>& bubbledItems, std::int32_t openTileCount,
                                std::int32_t emptyTileCount, std::int32_t occupiedTileCount,
                                std::int32_t healedTileCount, std::int32_t deadTileCount);
  // "dragon_book": one key per entry with a positive count, its value the "position:count" pairs
  // of the positive counts in position order, joined by ","; the finished event's JSON goes to the
  // debug log first. The book hands one entry per breed (its id after the last "/") with its counts
  // per level.
  static void SendDragonBookEvent(const std::vector<std::pair<std::string, std::vector<std::int32_t>>>& dragonBookData);
  // The value of one dragon-book entry: "1:2,3:1" for the counts (0, 2, 0, 1); "" for none positive.
  static std::string DragonBookEntryText(const std::vector<std::int32_t>& counts);
  // "dm_ftue": a step of the dragon missions' first-time flow and its type ("start", "success");
  // nothing for an empty step.
  static void SendDMFtue(const std::string& step, const std::string& type);
  // "dm_beacon_funnel": the missions beacon shown, tapped locked or unlocked, or the HUD button tapped.
  static void SendDMBeaconFunnelEvent(const std::string& type);
  // The dragon missions' world funnel: a world opened ("unlock") or badges earned ("progress"),
  // with the world's badges required and the player's badges.
  static void SendDMWorldFunnelEvent(const std::string& step, const std::string& worldId, std::int32_t required,
                                     std::int32_t progress);
  // "dm_mastery_stats": the player's badges and the caller's text of each mission's levels reached.
  static void SendDMMasteryStats(std::int32_t totalMastery, const std::string& jsonMastery);
  // "dm_mission_reward": a mission's reward of a type ("mastery_reward", "claim_rewards", ...).
  static void SendDMMissionReward(const std::string& missionId, const std::string& missionInstance,
                                  const std::string& type, const std::string& itemId, std::int32_t quantity);
  // "dm_bonus_chest": a reward revealed or bought on the mission complete screen ("amount" the gems).
  static void SendDMBonusChest(const std::string& missionId, const std::string& missionInstance,
                               const std::string& itemId, std::int32_t quantity, std::int32_t gemCost,
                               std::int32_t position, std::int32_t freeLoot, std::int32_t paidLoot,
                               std::int32_t remainingLoot);
  // "dm_mission_funnel": a step of a mission from its choice to its claim, its fields as the
  // missions put them together.
  struct DMMissionFunnel {
    std::string step, missionId, missionInstance, missionName, worldId, difficulty;
    std::int32_t duration = 0, energyCost = 0, charge = 0, chargeRequired = 0;
    std::string chargeStatus;
    std::int32_t totalBadges = 0;
    std::string dragonsJson, stone1, stone2, stone3;
    float masteryRequired = 0.0f, masteryReached = 0.0f;
    std::int32_t startPrice = 0, skipPrice = 0, freeLoot = 0, paidLoot = 0, remainingLoot = 0;
  };
  static void SendDMMissionFunnelEvent(const DMMissionFunnel& funnel);
  // "dm_dragon_funnel": a dragon chosen, committed or withdrawn in a mission prep slot.
  static void SendDMDragonFunnel(const std::string& type, const std::string& missionId,
                                 const std::string& missionInstance, const std::string& itemId,
                                 const std::string& itemFid, std::int32_t level, std::int32_t cost, std::int32_t dPower,
                                 bool autoFill, std::int32_t totalReqDp, bool sleeping, std::int32_t position);
  // "dm_boost": a booster chosen, bought or removed from its prep slot.
  static void SendDMBoost(const std::string& missionId, const std::string& missionInstance, const std::string& boostId,
                          const std::string& step, std::int32_t amount, std::int32_t slotNumber);
  // "offers": "offer_type", "step", "chest_id" and "cooldown" (seconds left) of a bundle offer.
  static void SendTimedBundleEvent(const std::string& offerType, const std::string& step, const std::string& chestId,
                                   double cooldown);
  // "progression_dupe_funnel": "step", "cooldown", "level", "amount" and the item's fields.
  // "progression_dupe_funnel": the step, the cool-down, the level; the common fields; the duped
  // item's fields and the gem amount.
  static void SendProgressionDupeEvent(const std::string& step, const AnalyticsItemDefinition* definition,
                                       std::int64_t instanceId, double cooldown, const std::string& levelId,
                                       std::int64_t gemAmount);
  // "alarm_funnel": "type", "alarm_id" and "alarm_index".
  static void SendAlarmFunnelEvent(const std::string& type, const std::string& alarmId, const std::string& alarmIndex);
  // "cloud_isle_funnel": "type", "target_item_id", "matched_item_id", "rewards" (JSON object of
  // reward -> count), "lock_name", "bucket_name", "timer", "camp_score" (the probe's camp score),
  // "last_lock" ("1"/"0"), "instance_id", "amount" (the gem cost).
  static void SendCloudIsleFunnelEvent(const std::string& type, const std::string& targetItemId,
                                       const std::string& matchedItemId,
                                       const std::map<std::string, std::int32_t>& rewards,
                                       const std::string& lockName, const std::string& bucketName,
                                       std::int64_t secondsRemaining, std::int32_t gemCost, bool isLastLock,
                                       const std::string& lockInstanceId);
  // One step of the daily streak as "daily_login_funnel" reports it. The active day's reward is its
  // definition (none when the day names no known object) and its amount.
  struct DailyLoginStreakFunnel {
    std::string step;
    bool isStreakActive = false;
    std::int64_t secondsToNextCollect = 0;
    std::string milestoneId;
    std::string groupId;
    std::optional<AnalyticsItemDefinition> rewardDefinition;
    std::int32_t rewardAmount = 0;
    bool isMilestoneReward = false;
    std::int32_t daysMissed = 0;
    std::int32_t streakDay = 0;
    bool claimed = false;
    std::int32_t globalMaxStreak = 0;
    std::int32_t totalDaysMissed = 0;
    std::int32_t currentTotalStreak = 0;
  };
  // "daily_login_funnel": the step's keys, "quantity" set to the reward amount, the reward's item
  // fields (instance id -1) and the common fields. A day without a reward definition is logged and
  // reported as an error and sends nothing; false then.
  static bool SendDailyLoginStreakFunnelEvent(const DailyLoginStreakFunnel& funnel);
  // "daily_login_unlock": the streak's plinth tapped while locked ("locked") or its unlock ("unlock").
  static void SendDailyLoginUnlockEvent(const std::string& type);
  // "rewarded_funnel": one step ("visible", "confirm", "success") of a watch-to-earn offer, with
  // "w2e_gem_amount" only when the amount is above 0.
  static void SendRewardedFunnelEvent(const std::string& type, const std::string& step, std::int32_t gemAmount,
                                      bool enabled, bool isRateLimited, bool isCostLimited);

  // "first_steps": a step of the first-time player's tutorial ("level", "tutorial_id", "step_number").
  static void SendFirstStepsEvent(const std::string& levelId, const std::string& tutorialId, const std::string& step);
  // "event_funnel": a step of the player's way into a live event ("event_name", "step").
  // "beacon_funnel": a feature beacon unlocked, tapped or upgraded; the reward only with an upgrade.
  static void SendBeaconFunnelEvent(const std::string& beacon, const std::string& step, std::int32_t level,
                                    const std::string& reward, const std::string& funnelType);
  // "event_funnel": a live-event step with the level of every beacon type ("beacon_None" too).
  static void SendEventFunnelEvent(const std::string& eventName, const std::string& step);
  // "event_double_popup": a step of the ended event's reward doubler (spin, respin, collect, reject),
  // the doubled tiers' indices, the reached tiers, the spin number and the gem price as text.
  static void SendEventOverDoubleEvent(const std::string& step, const std::vector<std::int32_t>& objectIndices,
                                       std::int32_t totalObjects, std::int32_t spinNumber, const std::string& gemAmount);
  // "event_over_popup": the ended event's upsell closed, taken or not, with its reward.
  static void SendEventOverPopupEvent(const std::string& taken, const AnalyticsItemDefinition* definition,
                                      std::int64_t instanceId, const std::string& fractionOfTier,
                                      const std::string& gemAmount);
  // "event_leaderboard": a competition's standing ("end" once it is over); the group count only above 0.
  static void SendEventLeaderboard(const std::string& eventName, const std::string& type, std::int32_t rank,
                                   std::int32_t groupCount);
  // "event_score": points received (the action's name, the points, the new total, the multiplier and
  // the event level's play time in whole seconds), the den's score when the dens give one, the
  // wishing well's goal when the event has a wishing well, and the acting object's item fields.
  static void SendEventScoreEvent(const std::string& eventName, const std::string& type,
                                  const AnalyticsItemDefinition* definition, std::int32_t amount, std::int32_t score,
                                  std::int32_t multiplier, float duration);
  // "event_reward": a reward tier paid (tier number as text, the play time, the reward type and
  // count), the board's land, the beacon levels and the reward's item fields.
  static void SendEventRewardEvent(const std::string& eventName, const std::string& tierId,
                                   const AnalyticsItemDefinition* definition, float duration,
                                   const std::string& rewardType, std::int32_t count);
  // "harvest_info": the harvests ordered by the player and those the dragons chose themselves (kind
  // -> count, as JSON) and the level; the level is sent without a value when no level is loaded. A
  // missing map (nullptr) is reported as a missing argument and nothing is sent.
  static void SendHarvestInfoEvent(const AnalyticsCounts* userHarvests, const AnalyticsCounts* autoHarvests,
                                   const std::optional<std::string>& levelId);
  // "ww_coin": a wishing-well coin made or merged (the action's name).
  static void SendEventWishingWellCoin(const std::string& eventName, const AnalyticsItemDefinition* definition,
                                       const std::string& type);
  // "ww_funnel": a wish paid (pay_coin, pay_gems, pay_frog), a boon started or expired, with the
  // active goal ("None" without one), its minutes left, the den's score and the board's land.
  static void SendEventWishingWell(const std::string& eventName, const std::string& type, std::int32_t score,
                                   float duration);
  // The whole minutes left plus one; 0 when that is below 1.
  static std::int64_t WishingWellExpiryMinutes(double secondsLeft);
  // "challenge_funnel": the level, the step, the seconds left and whether challenge levels are
  // optional ("True"/"False").
  static void SendChallengeFunnelEvent(const std::string& levelName, const std::string& step, float cooldown,
                                       bool optional);

  // The event "loot_table_usage" with "type" (the requesting feature), "level" (empty outside a
  // level), "item_id_list" and "roll_parameters" of one weighted loot request.
  static void SendLootItemWonEvent(const std::string& type, const std::string& level, const std::string& itemIdList,
                                   const std::string& rollParameters);
  // "claim_rewards": rewards handed to the player ("payload": their names joined by ",") at a step
  // ("appear": they were dropped into the camp).
  static void SendRewardClaimEvent(const std::string& itemsList, const std::string& step);
  // "dh_camp_reward_funnel": the step, the camp-connection reward tier and the item.
  // "dh_item_rotate": an object of the dragon house flipped, with its room.
  static void SendFlipObjectEvent(const std::string& itemId, const std::string& zone);
  static void SendDragonHouseCCEvent(const std::string& step, const std::string& tier, const std::string& item);
  // "dh_funnel": the step of the dragon-house beacon's funnel with the mayhem's stamps and whether
  // it runs ("True"/"False").
  static void SendDHFunnelEvent(const std::string& type, std::int32_t stampsCollected, bool mayhemActive);
  // "bunny_mayhem_funnel", and for a released or collected bunny "bunny_mayhem_bunny" (a released
  // one sends no funnel event).
  static void SendMayhemFunnelEvent(MayhemFunnelStep step, const std::string& itemId, const MayhemFunnelValues& values);
  // "bunny_mayhem_crate": "loot_item_ids" only with loot.
  static void SendMayhemCrateEvent(const std::string& step, const std::string& crateId, const std::string& lootJson);
  // "bunny_mayhem_ftue": each step goes undefined -> start -> success or fail, once; any other call
  // is ignored. The states last as long as the game context's analytics state.
  static void TryRegisterMayhemFtueEvent(MayhemFtueStep step, MayhemFtueType type);
  // "start": a level was loaded ("type" camp/newg/midg, "level", "level_index" = wins, "game_index",
  // the wallet's coins, gems and stones, "secret", "challenge"). "endgame": a level visit ended, with
  // its status name, "level_index" = plays, its counters and, for a home level only, the stamina
  // keys right before "challenge".
  static void SendStartLevelEvent(const StartLevelEventData& data);
  static void SendEndLevelEvent(const EndLevelEventData& data);
  // "tutorial_funnel": a tip shown, paged or gone back ("level", "item", "step").
  static void SendTutorialEvent(const std::string& level, const std::string& item, std::int32_t step);
  // "treasure_tower_funnel": the tower's funnel step with the run's identity, floor, price and reward
  // texts, the enumerations as their texts (the empty text for a value without one).
  using TreasureTowerFunnelEventSteps = ashvale::TreasureTowerFunnelEventSteps;
  using TreasureTowerFunnelEventTypes = ashvale::TreasureTowerFunnelEventTypes;
  using TreasureTowerFunnelEventSource = ashvale::TreasureTowerFunnelEventSource;
  using TreasureTowerFunnelEventPlayStatus = ashvale::TreasureTowerFunnelEventPlayStatus;
  using TreasureTowerFunnelEventZomblinsContinueType = ashvale::TreasureTowerFunnelEventZomblinsContinueType;
  using TreasureTowerFunnelEventVisibleStatus = ashvale::TreasureTowerFunnelEventVisibleStatus;
  static void TreasureTowerFunnelEvent(const TreasureTowerFunnelValues& values);

  // One step of the dragon shrine as "dragon_shrine_funnel" reports it; the texts (timer, reward
  // lists) are made by the shrine. No level id: the key without a value.
  struct DragonShrineFunnel {
    std::string type;
    std::int32_t shrineLevel = 0;
    std::optional<std::string> levelId;
    std::int32_t loopIndex = 0;
    std::int32_t wishesCollected = 0;
    std::int32_t totalWishes = 0;
    std::string timer;
    std::string currentRewardList;
    std::int32_t reachedRewardTier = 0;
    std::string purchasedRewardList;
  };
  // "dragon_shrine_funnel": "type", "shrine_level", "level", "loop_index", "wishes_collected",
  // "total_wishes", "timer", "current_reward_list", "reached_reward_tier", "purchased_rewards".
  static void SendDragonShrineFunnelEvent(const DragonShrineFunnel& funnel);

  // "arcadia_level_progress": arcane power earned ("level_id", "current_xp", "amount", "goal").
  static void SendArcadiaProgressEvent(std::int32_t arcaneLevel, std::int32_t arcanePower, std::int32_t addedAmount,
                                       std::int32_t nextGoal);
  // "arcadia_level_up": the arcane level reached.
  static void SendArcadiaLevelUpEvent(std::int32_t arcaneLevel);
  // "arcadia_chest": "type", "level_id", "chest_id", "source" (ArcadiaChestSourceText) and, with
  // dropped loot, "rewards" = ArcadiaLootSummary.
  static void SendArcadiaChestEvent(const std::string& type, const std::string& chestId, std::int32_t arcaneLevel,
                                    const AnalyticsItemSource& source,
                                    const std::vector<std::string>* droppedLoots);
  // "merge" for a merged object, else "arcadia_shop" for the shop's types (source type "Shop" or
  // id "shopv2_basket"), else the source type's name.
  static std::string ArcadiaChestSourceText(const AnalyticsItemSource& source);
  // The loot ids grouped by id in the order first seen: [{"rewardId": id, "quantity": n}, ...].
  static std::string ArcadiaLootSummary(const std::vector<std::string>& droppedLoots);

  // Merges and uses go to the two batch consolidators ("merge_v2", "use_v2": one event per batch,
  // see AnalyticsMergeEventConsolidator); force send sends the pending batch at once. The legacy
  // "merge" and "use" go out once per action, with the item fields and, in a home level (stamina
  // given), the stamina keys.
  static void SendMergeEvent(const std::string& level, const AnalyticsItemDefinition& definition,
                             std::int32_t mergeObjectCount, std::int32_t comboIndex, bool forceSend);
  static void SendMergeEvent_OLD(const std::string& level, const AnalyticsItemDefinition& definition,
                                 std::int64_t itemIID, std::int32_t mergeObjectCount, std::int32_t comboIndex,
                                 const std::optional<AnalyticsStamina>& homeLevelStamina);
  static void TrySendCurrentMergeEventCollection();
  static void SendUseEvent(const std::string& level, const AnalyticsItemDefinition& definition, bool forceSend);
  static void SendUseEvent_OLD(const std::string& level, const AnalyticsItemDefinition& definition,
                               std::int64_t itemIID, const std::optional<AnalyticsStamina>& homeLevelStamina);
  static void TrySendCurrentUseEventCollection();
  // The frame's tick of both consolidators (merges first), with the frame time in seconds.
  static void UpdateConsolidatedEvents(float timeDelta);
  // The size the batch consolidators start from: the measured common-event size plus 500, or 500
  // before it is measured.
  static std::int32_t ConsolidatedEventBaseSize();

  // "destroy" (an object sold) and "discover" (a created object seen for the first time): the level
  // and the item fields.
  static void SendDestroyItemEvent(const std::string& level, const AnalyticsItemDefinition& definition,
                                   std::int64_t itemIID);
  static void SendDiscoverEvent(const std::string& level, const AnalyticsItemDefinition& definition,
                                std::int64_t itemIID);
  // "chest": the step ("unlock", "get", "sell", ...), the level, where the chest came from, the item
  // fields and, with a definition, "price" (its tap behaviour's gem cost) written last.
  static void SendChestEvent(const std::string& eventType, const std::string& level,
                             const AnalyticsItemDefinition* definition, const AnalyticsItemSource& source,
                             std::int64_t itemIID);
  // "bubble": a loot orb made or tapped, its source's name (LevelAnalyticsNames::BubbleSource), its
  // contents as a JSON object of template -> occurrences in the order first seen, and the level (the
  // given one, else the current level's, else "").
  static void SendBubbleFunnelEvent(const std::string& type, const std::vector<std::string>& itemList,
                                    std::int32_t source, const std::string& levelName);
  // "zone_unlock": a fog area cleared ("zone_id" the group's name, or the realm's fog name).
  static void SendFogUnlockEvent(const std::string& fogId);
  // "cloud_unlock": a cloud dungeon opened: the fog group's name, the level and the live event's
  // name (each without a value when there is none), then the key's item fields.
  static void SendCloudDungeonUnlockEvent(const std::string& fogId, const AnalyticsItemDefinition* definition,
                                          std::int64_t guid, const std::optional<std::string>& levelId,
                                          const std::optional<std::string>& eventName);
  // "wake_dragons": sleepers woken with the sleep control (how many, how long they slept), or
  // dragons sent to sleep.
  static void SendManualWakeEvent(std::int32_t count, float time);
  static void SendManualSleepEvent(std::int32_t count);

  // "reward_chests": one step of a reward chest (chest type, step, chest id, occupied slots,
  // cool-down seconds or -1).
  static void SendRewardChestEvent(const std::string& chestType, const std::string& step, const std::string& chestId,
                                   std::int32_t slotCount, std::int32_t cooldown);
  // "level_reward": one offer of a won level's bring-home menu, taken or not, the currency's name and
  // its price, then the item fields of the offer.
  static void SendLevelRewardEvent(const std::string& level, const AnalyticsItemDefinition* definition,
                                   std::int64_t itemIID, bool taken, const std::string& currency, std::int32_t price);
  // "friends": a friend action ("type") on a player, by in-house id, with the player's friend tag
  // as "add_friend_type".
  // "profile": the camp profile was saved under this camp name.
  static void SendProfileEvent(const std::string& name);
  static void SendFriendsEvent(const std::string& type, const std::string& nimbrelId, const std::string& addFriendType);
  // "ui" with the button as "type" and the screen (GetActiveScreenName when empty; left out when
  // that is none too).
  static void SendUIEvent_Revised(const std::string& button, const std::string& screen = {});
  // "friends_invite" with the type and the invited ids joined with ", " (empty for none).
  static void SendFriendInviteEvent(const std::string& type, const std::vector<std::string>& ids);

  // "language": how the start-up chose its language ("type") from the saved, the system and the
  // supported language; no common fields. Then the crash-reporter key "lang_game" = the saved one.
  static void SendLanguageEvent(const std::string& type, const std::string& savedLang, const std::string& systemLang,
                                const std::string& supportedLang);
  // "memory_stats" (no common fields; nothing with the setting MemoryStatsEnabled off): the
  // performance service's memory figures, then "event_name", "step" ("before"/"after"), "level"
  // (the given id, else the current level's, no value without one), "scene_current", "scene_prev"
  // and "pairing_id" (MemoryEventId).
  static void SendMemoryStatsEvent(MemoryStatsEventType type, bool sentBeforeEvent,
                                   const std::optional<std::string>& levelId = std::nullopt);
  // "showcase": the legendary showcase was shown ("showcase_item" "zen_temples").
  static void SendZenShowcaseEvent();

  // "settings": the player's settings, all set, with "require_overlap_dh" only while the dragon
  // house is loaded. Sent once each time the game data has loaded.
  static void SendSettingsEvent();
  // "device_info": the engine's graphics device, processor, memory and screen readings.
  static void SendDeviceInfoEvent();
  // "storage_path" (no common fields): "p" the app's persistent data path.
  static void SendAndroidPathEvent();
  // "android_device_info": the build properties and the two emulator tests.
  static void SendAndroidDeviceInfoEvent(const AndroidDeviceInfo& deviceInfo);
  // "quor_ab_vireq_match": how the beacon A/B test was settled for the player.
  static void SendBeaconV5Event(bool mainDeviceUser, const std::string& abTestKey, const std::string& abTestVariant,
                                const std::string& bxid, const std::string& mainDeviceId, bool usingBeaconV5);
  // "china_auth": a stage of the partner sign-in and its status code.
  static void SendChinaAuthEvent(const std::string& stage, const std::string& status);
  // "den_chest_end_notification_received": "source" "socket" or "friend_service".
  static void Dev_SendDenChestEndNotificationReceivedEvent(bool receivedThroughSocket);
  // The analytics name of a network reachability (0, 1, 2); "not_connected" for any other value.
  static std::string GetInternetConnectivty(int reachability);

  // "notification_login": how the app was opened ("type"), with "duration" (milliseconds since the
  // notification, left out when zero), "notification_id" and "notification_category" (left out
  // when empty).
  static void SendNotificationLoginEvent(NotificationLoginType type, const std::string& category,
                                         const std::string& id, std::chrono::duration<double> timeElapsed);
  // "asset_bundle_download" (no common fields): "success" in lower case.
  static void SendAssetBundleEvent(const std::string& bundle, const std::string& source, bool success,
                                   std::int32_t tries);
  // "ad_sdk_init", "readjust_chalice_cap": the common fields only.
  static void SendAdSDKInitialisedEvent();
  static void SendReadjustChaliceCapEvent();
  // "ofac_iap_status" with "type"; "pre_att_popup" with "type" and "action".
  static void SendOfacEvent(const std::string& type);
  static void SendPreAttPopupEvent(const std::string& type, const std::string& action);
  // "load_failed" with the level's id.
  static void SendLoadFailedEvent(const std::string& levelId);
  // "cloud_migrate" with the device and the social id.
  static void SendCloudMigrateEvent(const std::string& deviceId, const std::string& facebookId);
  // "fb_cloud_funnel" of type "cloud_logging" on a screen, then the extra entries in their order.
  static void SendCloudSaveLoggingEvent(const std::string& screen,
                                        const std::vector<std::pair<std::string, std::string>>& extraData);
  // "ui" with the button as "type" and the active screen as "screen".
  static void SendUIEvent(const std::string& activeScreen, const std::string& button);
  // The screen on display by the game root's scene and level ("in_dh", "InGame", "InEvent",
  // "InArcadia", "InLevel", "World", "Friend", "treasure_tower"); none in another scene.
  static std::optional<std::string> GetActiveScreenName();
  // The screen of the store-funnel events: "InArcadia", "treasure_tower", "map" or "in_game".
  static std::string GetStoreFunnelScreenName();

  // "fb_cloud_funnel": a step of cloud save ("type") on a screen, with "details" when given; the
  // common fields when asked.
  static void SendCloudSaveEvent(const std::string& type, const std::string& screen,
                                 const std::optional<std::string>& details,
                                 AnalyticsCommonFields commonFields = AnalyticsCommonFields::Yes);
  // "cloud_logging": cloud save's diagnostic event ("type", "queue", "files", "breadcrumbs").
  static void SendCloudLoggingEvent(const std::string& type, const std::string& queue, const std::string& files,
                                    const std::string& breadcrumbs);
  // The screen id of the current scene: "app_loader", "game_loader", "scene_switch", "in_camp" or
  // "in_game" in a level (a home area or not), "map" on the world map, "" elsewhere.
  static std::string GetCurrentScreenId();

  // "den_event_server_error" with "type": the error ("timeout").
  static void SendEventCompetitionServerError(const std::string& type);
  // "dh_mood_point_gain" with the source "purchase_gacha" and the bought gacha templates ("item_list",
  // a JSON array).
  static void SendDragonHouseGachaEvent(const std::vector<std::string>& items);

  // --- Dragon house, Vavu shop, boutique and locked-chest events (QVAnalyticsHelperHouse.cpp)

  // One slot of the Vavu shop and one offer of the house's shops as their events list them: a JSON
  // array of objects with exactly these members, in this order, numbers as numbers.
  struct VavuShopEntry {
    std::string ItemId;
    std::int32_t Price = 0;
    std::int32_t Remaining = 0;
  };
  struct DragonHouseShopItem {
    std::string ItemId;
    std::int32_t Price = 0;
    std::int32_t Remaining = 0;
    std::string Currency;
  };
  // A list of slots; an empty slot goes out as null. No list: no "shop_items_info".
  using VavuShopEntries = std::optional<std::vector<std::optional<VavuShopEntry>>>;
  using DragonHouseShopItems = std::optional<std::vector<std::optional<DragonHouseShopItem>>>;
  static std::string VavuShopEntriesJson(const std::vector<std::optional<VavuShopEntry>>& entries);
  static std::string DragonHouseShopItemsJson(const std::vector<std::optional<DragonHouseShopItem>>& entries);
  // "vavu_shop": the type's member name, the slots, and for Purchase and FreeReward the bought slot.
  static void SendVavuShopEvent(const std::string& type, const VavuShopEntries& entries,
                                const std::optional<VavuShopEntry>& purchased);
  // The house's shop events under the given name: as the Vavu shop's, with the bought offer's currency.
  static void SendDragonHouseShopEvent(const std::string& eventName, const std::string& type,
                                       const DragonHouseShopItems& entries,
                                       const std::optional<DragonHouseShopItem>& purchased);
  // "dh_mood_point_gain": the source, then the item list as a JSON array or, without a list, the
  // merged items' text.
  static void SendMoodPointsGain(const std::string& source, const std::optional<std::vector<std::string>>& itemList,
                                 const std::string& itemsMerged);
  // "dh_room_mood_point_change": a house item moved between rooms.
  static void SendMoodPointsChange(const std::string& source, const std::string& itemId,
                                   const std::string& previousRoom, const std::string& currentRoom);
  // "dh_inventory": an inventory step with the item and room (either may be none), the stored total
  // and the inventory (template name -> count, as a JSON object in the record's order).
  using ItemCountList = std::vector<std::pair<std::string, std::int32_t>>;
  static void SendDragonHouseInventoryEvent(const std::string& step, const std::optional<std::string>& itemId,
                                            const std::optional<std::string>& roomId, std::int64_t totalStored,
                                            const ItemCountList& inventory);
  // "dh_item_list": the house board's objects and loot-orb contents by template name, and its cells.
  static void SendDragonHouseItemList(const std::map<std::string, std::int32_t>& items,
                                      const std::map<std::string, std::int32_t>& bubbles, std::int32_t openTiles,
                                      std::int32_t emptyTiles, std::int32_t healedTiles, std::int32_t deadTiles);
  // One object of a room as "dh_room_state" lists it; the rooms in the order first met on the board.
  struct RoomObjectData {
    float x = 0.0f;
    float y = 0.0f;
    std::string item_id;
  };
  struct RoomState {
    std::int32_t zoneId = 0;
    std::vector<RoomObjectData> objects;
    std::int32_t moodPoints = 0;
  };
  // "dh_room_state": zone id -> its objects, and zone id -> its mood points.
  static void SendDHRoomStateEvent(const std::vector<RoomState>& rooms);
  // The level id, with "_" and the house room when there is one.
  static std::string DragonHomesLevelZone(const std::string& levelId, const std::optional<std::string>& zone);
  // "boutique": the type and each listed item's template name -> its current cost (a later item of
  // the same name overwrites the earlier one).
  static void SendBoutiqueEvent(const std::string& type, const std::vector<std::pair<std::string, std::int32_t>>& items);
  // "tap_locked_chest": the dropped templates, whether loot remains, the tapped object's source, and
  // the chest's template name when it has one.
  static void SendLockedChestTapEvent(const std::vector<std::string>& droppedItems, bool hasRemainingLoot,
                                      const AnalyticsItemSource& source, const std::string& chestPrefabName);
  // "feature_state": a feature's state, with "fail_reason" only when given.
  static void SendFeatureStateEvent(const std::string& featureId, const std::string& state,
                                    const std::optional<std::string>& failReason = std::nullopt);

  // --- Nickname, score attack, quest, season and shrine-egg events (QVAnalyticsHelperProgress.cpp)

  // "nickname": the name the player chose.
  static void SendNicknameEvent(const std::string& nickname);
  // "score_attack_endgame": a score-attack level's end with its score, length and tools used.
  static void SendScoreAttackEndgameEvent(const std::string& levelId, std::int32_t levelIndex, std::int32_t score,
                                          std::int32_t duration, std::int32_t shovelsUsed, std::int32_t bombsUsed,
                                          std::int32_t swappersUsed);
  // "score_attack_object": the level and its index, the common fields, then the object's item fields.
  static void SendScoreAttackObjects(const std::string& levelId, std::int32_t levelIndex,
                                     const AnalyticsItemDefinition* definition, std::int64_t instanceId);
  // "daily_quest", "quest" and "event_quest": a quest's step, without the common fields.
  static void SendDailyQuestEvent(const std::string& questId, const std::string& step);
  static void SendQuestEvent(const std::string& levelId, const std::string& questId, const std::string& step);
  static void SendEventQuestEvent(const std::string& eventName, const std::string& questId);
  // "season_pass": the gold pass bought in this season.
  static void SendSeasonPassPurchaseEvent(const std::string& seasonId);
  // "season_quest_progress": the quest's progress (0 at its start, 1 once complete) and the quest.
  static void SendSeasonQuestProgressEvent(const std::string& seasonId, std::int32_t questId, float progress);
  // "season_rewards": a claimed reward, its track ("gold" or "free"), amount and quest.
  static void SendSeasonQuestRewardClaimEvent(const std::string& seasonId, bool hasGold, std::int32_t questId,
                                              const std::string& rewardId, bool goldTrack, std::int32_t amount);
  // "season_end": the active quest's progress and the last completed quest, each only when known.
  static void SendSeasonEndEvent(const std::string& seasonId, bool hasGold, std::optional<std::int32_t> activeQuestId,
                                 std::optional<float> activeQuestProgress,
                                 std::optional<std::int32_t> lastCompletedQuest);
  // "season_funnel": the step, with "fail_reason" only when details are given.
  static void SendSeasonFunnelEvent(const std::string& step, const std::optional<std::string>& details);
  // "season_egg_pick" and "dragon_shrine_egg_pick": the picked egg's item fields (instance id 0),
  // then the common fields.
  static void SendSeasonDecisionEggEvent(const AnalyticsItemDefinition* definition);
  static void SendDragonShrineDecisionEggEvent(const AnalyticsItemDefinition* definition);

  // --- Revenue, economy and store events (QVAnalyticsHelperEconomy.cpp, QVAnalyticsHelperStore.cpp)

  // The implementation id of the in-house adapter, whose revenue event the purchase verification gets.
  static constexpr const char* kQuorAnalyticsImplementationId = "QuorAnalytics";
  // The currency's analytics name (EconomyAnalyticsNames).
  static std::string getCurrencyStrValue(CurrencyID i_currency);
  // "item" (the pack's store item name without blanks), "item_level", "item_fid", "item_iid"; a
  // missing pack gives "", "-1", "", "-1".
  static void addPackFields(AnalyticsEventData& i_eventDataMap, const AnalyticsPackDefinition* i_packDef);
  // Hundredths of a decimal amount given as text ("1.015" gives 102): exact decimal arithmetic, a half
  // going to the even neighbour; none for text that is no decimal number or lies outside 32 bits.
  static std::optional<std::int32_t> DecimalToCents(std::string_view decimalText);
  // Hundredths of a pack's cost: the float's shortest decimal form rounded as above (6.9 gives 690).
  static std::int32_t PackCostToCents(float cost);

  // China payments: TrackRevenue with "transactionID", "isoCurrencyCode" "CNY", "productId" and the
  // pack fields; no common fields.
  static void SendRevenueEvent(const AnalyticsPackDefinition& i_premiumPackDef, const AnalyticsPaymentResult& result);
  // The same map handed to CreateServerRevenueEvent of the in-house adapter; the event's JSON, or
  // "null" when it builds none.
  static std::string CreateRevenueEvent(const AnalyticsPackDefinition& i_premiumPackDef,
                                        const AnalyticsPaymentResult& result);
  // Store purchases: "transactionID", "isoCurrencyCode", "productId", "productStoreId",
  // "productType", "receipt" "" and "signature" "" and the pack fields, the amount the price in
  // hundredths. Nothing without a pack, an unreadable price or an unresolved receipt.
  static void SendRevenueEvent(const AnalyticsPackDefinition* i_premiumPackDef, const AnalyticsStoreProduct* i_product);
  // None without a pack, a product or a resolved receipt; else the in-house adapter's event as JSON,
  // "null" when it builds none.
  static std::optional<std::string> CreateServerRevenueEvent(const AnalyticsPackDefinition* i_premiumPackDef,
                                                             const AnalyticsStoreProduct* i_product);

  // "econ_earn": currency, type, then "redeemed_code" for earn type 8 or "level" otherwise, amount,
  // the common fields, the item fields unless type 8, and "item_id" set to the offer's id when one
  // is given. The gift id is accepted and not reported.
  static void SendEconEarnEvent(CurrencyID i_currency, std::int32_t i_earnType, const std::string& i_levelID,
                                const AnalyticsItemDefinition* i_objectDef, std::int64_t i_itemIID,
                                std::int64_t i_amount, const std::string& i_redeemedCode = {},
                                const std::string& i_redeemedGiftId = {}, const std::string* offerId = nullptr);
  static void SendCRMCodeRedeemEconEarnEvent(CurrencyID i_currency, std::int32_t i_amount,
                                             const std::string& i_redeemedCode);
  static void SendCRMCodeReturnEconSpendEvent(CurrencyID i_currency, std::int32_t i_amount,
                                              const std::string& i_redeemedCode);
  static void SendCRMGiftRedeemEconEarnEvent(CurrencyID i_currency, std::int32_t i_amount, const std::string& i_id);
  // "econ_spend": currency, type, level, amount, the common fields, the item fields (the name and
  // family stand in without a definition) and "location" when not empty.
  static void SendEconSpendEvent(CurrencyID i_currency, std::int32_t i_spendType, const std::string& i_levelID,
                                 const AnalyticsItemDefinition* i_objectDef, std::int64_t i_itemIID,
                                 std::int64_t i_amount, const std::string& i_objectName = {},
                                 const std::string& i_objectFID = {}, const std::string& i_location = {});
  static void SendCRMOfferEconSpendEvent(const std::string& i_offerID, std::int32_t i_amount);
  // "econ_spend" of the egg bank's purchase: "item_id" is present without a value.
  static void SendEggBankEconSpendEvent(std::int32_t i_amount, CurrencyID i_currency);

  // "store_funnel" of items paid with in-game currency: store type, step, screen, "details" when
  // not empty, the common fields, the item fields and "location" when not empty.
  static void SendStoreFunnelEvent(const std::string& i_storeType, const std::string& i_eventType,
                                   const AnalyticsItemDefinition* i_objectDef, std::int64_t i_itemIID,
                                   const std::string& i_screen, const std::string& details = {},
                                   const std::string& i_location = {});
  // "store_funnel" of real-money packs: store type, step, screen, "location" and "details" when not
  // empty, "transaction_id" when given (also empty), the common fields and the pack fields.
  static void SendStoreFunnelIAPEvent(const std::string& i_storeType, const std::string& i_eventType,
                                      const AnalyticsPackDefinition* i_packDef, const std::string& i_screen,
                                      const std::optional<std::string>& i_transactionId = std::nullopt,
                                      const std::string& details = {}, const std::string& i_location = {});
  // A real-money store step without a pack, transaction or location (the pack fields say so).
  static void SendStoreFunnelIAPEvent(const std::string& i_storeType, const std::string& i_eventType,
                                      const std::string& i_screen, const std::string& details = {});
  // A dragon-house menu tab (1 "dh_gacha", 2 "dh_dailydeals", 3 "dh_shop", 4 "dh_iap") on "in_dh";
  // other tabs send nothing.
  static void SendStoreFunnelDragonHouseEvent(std::int32_t tabType, const std::string& i_eventType,
                                              const std::string& details = {});
  // "royal_egg_bank": step, level, the common fields and the item fields.
  static void SendEggBankEvent(const std::string& i_eventStep, const std::string& i_level,
                               const AnalyticsItemDefinition* i_objectDef, std::int64_t i_itemIID);
  // "crm_offer": the offer part counts the shown offers; "store_open" with several of them reports
  // "multiple_offer" and no offer, with one that offer.
  static void SendCRMOfferEvent(const std::string& step, const AVCRMOffer* offer, const std::string& transactionId = {});
  // "crm_offer_pending_purchase_offer" and "crm_offer_purchase" (which has no "type"): they count
  // every active offer.
  static void SendCRMOfferPendingPurchaseEvent(const std::string& type, const std::string& step,
                                               const AVCRMOffer* offer, const std::string& transactionId = {});
  static void SendCRMOfferPurchaseEvent(const std::string& type, const std::string& step, const AVCRMOffer* offer,
                                        const std::string& transactionId = {});
  static void SendCRMOfferControlGroupEvent(const std::string& step, const std::string& id);
  // "redeem_rewards": the type and the JSON of what was granted.
  static void SendCRMRedeemItemEvent(const std::string& type, const std::vector<std::pair<std::string, std::int32_t>>& data);
  // "vorod_hype": the hype popup shown or hidden.
  static void SendHypeEvent(const std::string& type, const std::string& step);
  // "claim_iap": a real-money purchase claimed.
  static void SendClaimIAPEvent(const std::string& sku, const std::string& payload, const std::string& transactionId);
  // "disable_purchase_state": "state" "enabled" or "disabled".
  static void SendNoPurchaseModeEvent(bool noPurchaseModeOn);
  // "gacha_limit": the restricted category as the key of the remaining count, and the status.
  static void SendPurchaseLimitEvent(const std::string& type, std::int32_t remainingLimit, const std::string& status);
  // "flyby_shop_funnel": type, step, "level" (the current level's id, "null" without one), then
  // "cooldown_timer" and "time_left" when not negative and "content", "offer_id", "item_id", "price"
  // when not empty.
  static void SendFlyByShopsFunnelEvent(const std::string& type, const std::string& step, const std::string& content,
                                        const std::string& item_id, const std::string& price,
                                        const std::string& offer_id, std::int32_t time_left,
                                        std::int32_t cooldown_timer);
  // "seasonal_offers": "offer_type", "step" and "timer" (seconds left).
  static void SendSeasonalOfferFunnelEvent(const std::string& type, const std::string& step,
                                           std::int64_t secondsRemaining);
  // "init": the type, whether the save database file exists, whether the sync manager is enabled
  // and the count of older binary save files (-1 when counting failed), as the probe reads them.
  static void SendInitEvent(const std::string& type);


 private:
  // The installed game probe; nullptr when none.
  static const IAnalyticsGameProbe* GameProbe();
  // The beacon levels ("beacon_<type>"), the board's "healed_land" and "dead_land", and "den_score",
  // as the probe reads them.
  static void AddBeaconLevels(AnalyticsEventData& data);
  static void AddLandHealth(AnalyticsEventData& data);
  static void AddDenScore(AnalyticsEventData& data);
  // The builders' common path: the common fields (when asked), then SendEvent.
  // afterCommon, when given, writes the keys that come after the common fields.
  static void Send(AnalyticsEvent event, AnalyticsCommonFields commonFields = AnalyticsCommonFields::Yes,
                   std::function<void(AnalyticsEventData&)> afterCommon = {});
};

}  // namespace ashvale
