#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "app/QVNakamaCompetitionApi.h"
#include "core/ContextSlot.h"
#include "game/GameActionTypeID.h"
#include "game/QVGameActionParams.h"
#include "game/shop/QVShopOrderOverrideManager.h"
#include "save/records/SaveData_Event.h"  // QVEventType

namespace ashvale {

// The live event record: one JSON object describing the current live event, and the records nested
// in it. Reading rules: a key matches a member without regard to case (an exact match first); keys
// matching no member are ignored; a missing key or null leaves the member at its default; an enum
// takes its number or its member name; the keys of an integer-keyed map are decimal digit texts.
// Times are whole Unix seconds (UTC).

// A record text that is not JSON, too deep or too large, or whose members have the wrong types; the
// message names the member ("CustomParameters.eventType: ...").
class LiveEventRecordError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct LiveEventRewardTierRO {
  std::int32_t Tier = 0;  // cumulative points to reach the tier
  std::optional<std::string> RewardObjectID;
  // Element L: the reward at beacon level L, template name to amount; the first entry is the reward.
  std::optional<std::vector<std::vector<std::pair<std::string, std::int32_t>>>> RewardObjectIDPerLevel;
};

struct LiveEventRewardRO {
  std::optional<std::string> ID;
  std::optional<std::vector<LiveEventRewardTierRO>> Tiers;

  // A reward-data object alone (the built-in "ExtraEventData/..._tiers" assets).
  static LiveEventRewardRO Parse(std::string_view text);
};

struct LiveEventGachaEntryRO {
  std::optional<std::string> RewardId;
  std::int32_t Weight = 0;
  std::int32_t Quantity = 0;
};

struct LiveEventGachaTierRO {
  std::optional<std::string> PrefabName;
  std::int32_t Cost = 0;
  std::int32_t MinResource = 0;
  std::int32_t MaxResource = 0;
  std::int32_t MinRewards = 0;
  std::int32_t MaxRewards = 0;
  std::optional<std::vector<LiveEventGachaEntryRO>> Items;
};

struct LiveEventGachaRO {
  std::map<std::string, LiveEventGachaTierRO> GachaTierMap;
};

struct QVEventRerunData {
  std::optional<std::string> levelNameBase;
};

struct QVEventRewardItem {
  std::optional<std::string> PrefabName;
  std::int32_t Amount = 1;
  bool ShowLevel = false;
  bool IsUnique = false;
  bool isInCamp = false;
  bool isInEventLevel = false;

  bool IsEventCurrency() const { return PrefabName && *PrefabName == "EventCurrency"; }
  bool IsSoftCurrency() const { return PrefabName && *PrefabName == "SoftCurrency"; }
  bool IsPremiumCurrency() const { return PrefabName && *PrefabName == "PremiumCurrency"; }
};

struct QVEventOffer {
  std::optional<std::string> Key;
  std::int32_t NotificationThreshold = 0;
  std::optional<std::vector<QVEventRewardItem>> Items;
  std::optional<std::string> DiscountLabel;
};

class QVeventActionRewardMultiplier : public QVGameActionParams {
 public:
  std::int32_t CurrencyMultiplier = 0;
};

struct QVEventActionReward {
  GameActionTypeID Action = GameActionTypeID::None;
  std::optional<std::vector<QVeventActionRewardMultiplier>> Multipliers;
};

class QVEventNarrativeTrigger : public QVGameActionParams {
 public:
  std::optional<std::string> NarrativeId;
};

struct QVEventActionNarrative {
  GameActionTypeID Action = GameActionTypeID::None;
  std::optional<std::vector<QVEventNarrativeTrigger>> Triggers;
};

struct QVEventCurrencyFx {
  std::int32_t Threshold = 0;
  std::optional<std::string> Prefab;
};

struct CategoryShout {
  std::int32_t Category = 0;  // a shout category
  std::optional<std::vector<std::string>> Shouts;
};

struct CategoryShoutOverrides {
  std::optional<std::string> Owner;
  std::optional<std::vector<CategoryShout>> CategoryShouts;
};

struct OverrideItem {
  std::optional<std::string> ItemFrom;
  std::optional<std::string> ItemTo;
};

// Merge and loot overrides inside the event level.
struct ItemOverrideData {
  std::optional<std::vector<OverrideItem>> MergeOverrides;
  std::optional<std::vector<OverrideItem>> LootOverrides;

  bool HasData() const;
  // The first merge override from exactly this template; false with a null result when none.
  bool TryGetMergeOverride(std::string_view merged, std::optional<std::string>& result) const;
  // The first loot override's target for the template; the name itself when none.
  std::string GetLootOverride(const std::string& prefabName) const;
};

// The competition block of an event: the competitions' own record.
using CompetitionConfig = QVNakamaCompetitionApi::CompetitionConfig;

struct QVEventCustomData {
  std::optional<std::string> levelName;
  std::optional<std::string> quickEventName;
  std::int32_t shopUnlockThreshold = 70;
  std::int32_t gachaUnlockThreshold = 0;
  std::int32_t gachaProgressUnlockThreshold = 0;
  std::int32_t teaserDragonPowerThreshold = 7;
  std::int32_t dragonPowerThreshold = 25;
  std::optional<std::string> eventAtlasName;
  std::string eventResourceId;
  std::string eventResourceIconSpriteName;
  std::string eventTimedOfferIconSpriteName;
  std::string eventBackdropSpriteName;
  std::optional<std::string> eventBackdropShade;
  std::optional<std::string> offerKey;
  std::int32_t offerNotificationThreshold = 2;
  std::optional<std::vector<QVEventRewardItem>> offerItems;
  std::optional<std::vector<QVEventOffer>> eventOffers;
  std::optional<std::vector<QVEventActionReward>> actionRewards;
  std::optional<std::vector<QVEventRewardItem>> finalMissionRewards;
  std::optional<std::string> finalMissionRewardIcon;
  std::optional<std::vector<QVEventActionNarrative>> narrative;
  std::optional<std::vector<std::string>> assetBundles;
  std::optional<std::string> sandboxServerUrl;
  std::optional<std::string> productionServerUrl;
  QVEventType eventType = QVEventType::Grinding;
  std::optional<std::vector<CategoryShoutOverrides>> shoutsOverride;
  std::optional<QVShopOrderOverrideResponse> shopOrderOverride;
  std::optional<ItemOverrideData> itemOverrides;
  std::optional<CompetitionConfig> competition;
  // The wishing-well settings as they came; the wishing well reads them.
  std::optional<nlohmann::json> wishingWell;
  bool nerfSellValues = false;
  bool hideMergePoints = false;
  std::optional<std::vector<QVEventCurrencyFx>> eventPointsFx;
  std::optional<std::string> vfxConfig;
  std::optional<std::vector<std::int32_t>> doubleSpinCosts;
};

class QVLiveEventResponse {
 public:
  // Record texts larger than this are refused before they are parsed.
  static constexpr std::size_t kMaxRecordBytes = 1u << 20;

  std::optional<std::string> ID;
  std::optional<std::string> Name;
  std::optional<std::string> Description;
  bool IsActive = false;
  std::optional<std::string> Platform;
  std::optional<std::string> AppId;
  std::optional<std::string> MinAppVersion;
  std::int64_t TeaserStartDateTimestamp = 0;
  std::int64_t StartDateTimestamp = 0;
  std::int64_t EndDateTimestamp = 0;
  std::optional<LiveEventRewardRO> RewardData;
  std::optional<LiveEventGachaRO> GachaData;
  std::optional<std::map<std::int32_t, std::string>> CurrencyToPrefabNameDict;
  std::optional<std::map<std::string, std::string>> ExternalResources;
  std::optional<std::map<std::string, std::map<std::string, std::string>>> Localizations;
  std::optional<std::map<std::string, std::string>> LocalizationKeys;
  std::optional<QVEventRerunData> RerunParameters;
  std::optional<QVEventCustomData> CustomParameters;

  // Throws LiveEventRecordError naming the member at fault.
  static QVLiveEventResponse Parse(std::string_view text);
  static QVLiveEventResponse FromJson(const nlohmann::json& value);

  // The text under the key and then the language; empty when the map, key or language is missing.
  std::string GetLocalization(std::string_view key, std::string_view languageCode) const;
};

// Where the board and the loot tables ask for the current event's item overrides. The overrides
// apply only while the player is in the event level and the event is playable; the event manager
// installs that test and the current data (none of either: no overrides). The two sit with the game
// context (a test may hold its own Sources with OwnSlot).
class QVItemOverrides {
 public:
  using PlayableTest = bool (*)();
  using DataSource = const ItemOverrideData* (*)();
  struct Sources {
    PlayableTest isPlayerInEventLevelAndEventIsPlayable = nullptr;
    DataSource currentData = nullptr;
  };

  static void Install(PlayableTest isPlayerInEventLevelAndEventIsPlayable, DataSource currentData);
  static const ItemOverrideData* GetEventOverrideData();
  static bool TryGetMergeOverride(std::string_view merged, std::optional<std::string>& result);
  static std::optional<std::string> GetLootOverride(const std::optional<std::string>& prefabName);
};

}  // namespace ashvale
