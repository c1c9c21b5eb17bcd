#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace ashvale {

// Where an object that reaches the board came from: a merge, the shop, a loot chest, a live event,
// a goal, an offer and so on. A small value copied into each object, into loot orbs and bundles and
// into analytics events. The type numbers reach the save files and analytics.
struct ItemSource {
  enum class SourceType : std::int32_t {
    Untracked = 0,
    Custom = 1,
    TimedBundle = 2,
    DailyChest = 3,
    RoyalPass = 4,
    LiveEvent = 5,
    Harvest = 6,
    Redeem = 7,
    Level = 8,
    Goal = 9,
    Shop = 10,
    Vavu = 11,
    Dupe = 12,
    Loot = 13,
    Crm = 14,
    BunnyMayhem = 15,
  };

  // The ids used with Custom.
  static constexpr std::string_view CustomSourceCheat = "cheat";
  static constexpr std::string_view CustomSourceGacha = "gacha";
  static constexpr std::string_view CustomSourceEggBank = "egg_bank";
  static constexpr std::string_view CustomSourceWindLoot = "wind_loot";
  static constexpr std::string_view CustomSourceIapBonus = "iap_bonus";
  static constexpr std::string_view CustomSourceFriendGift = "friend_gift";
  static constexpr std::string_view CustomSourceChainBonus = "chain_bonus";
  static constexpr std::string_view CustomSourceChanceDrop = "chance_drop";
  static constexpr std::string_view CustomSourceBonusPoints = "bonus_points";
  static constexpr std::string_view CustomSourceMergeExcess = "merge_excess";
  static constexpr std::string_view CustomSourceCurrencyOverflow = "currency_overflow";
  static constexpr std::string_view CustomSourceBoonItem = "boon_item";
  static constexpr std::string_view CustomSourceBeaconMission = "beacon_mission";
  static constexpr std::string_view CustomSourceInventory = "inventory";
  static constexpr std::string_view CustomSourceDailyStreak = "daily_login_bonus";
  static constexpr std::string_view CustomSourceShopV2Basket = "shopv2_basket";
  static constexpr std::string_view CustomSourceFlyByShopSetOffer = "fly_by_shop_set_offer";
  static constexpr std::string_view CustomSourceFlyByShopItemOffer = "fly_by_shop_item_offer";
  static constexpr std::string_view CustomSourceFlyByShopIAPOffer = "fly_by_shop_iap_offer";
  static constexpr std::string_view CustomSourceDragonMissionReward = "dragon_mission";
  static constexpr std::string_view CustomSourceDenChest = "den_chest";
  static constexpr std::string_view CustomSourceDragonShrine = "Dragon_Shrine";
  static constexpr std::string_view CustomSourceDHCampConnection = "dh_camp_connection";
  static constexpr std::string_view CustomSourceSeasonalOffer = "seasonal_offer";
  static constexpr std::string_view CustomSourceArcadiaArcanePack = "arcane_pack";
  static constexpr std::string_view CustomSourceTreasureTower = "treasure_tower";

  // {Untracked, none, false}, the value of a default ItemSource too.
  static const ItemSource Untracked;

  SourceType Type = SourceType::Untracked;
  // The id within the kind (offer, event, level, custom id ...); none where the kind takes none.
  std::optional<std::string> Id;
  // The item came out of a merge; set on merge outputs only.
  bool Merged = false;

  ItemSource() = default;
  ItemSource(SourceType type, std::optional<std::string> id) : Type(type), Id(std::move(id)) {}

  // Factories: a new source of the kind with the id (none where the kind takes none), not merged.
  static ItemSource Custom(std::string_view id) { return {SourceType::Custom, std::string(id)}; }
  static ItemSource FromTimedBundle(std::string_view bundleId) {
    return {SourceType::TimedBundle, std::string(bundleId)};
  }
  static ItemSource FromDailyChest() { return {SourceType::DailyChest, std::nullopt}; }
  static ItemSource FromRoyalPass(std::string_view seasonId) { return {SourceType::RoyalPass, std::string(seasonId)}; }
  static ItemSource FromLiveEvent(std::string_view eventId) { return {SourceType::LiveEvent, std::string(eventId)}; }
  static ItemSource FromHarvest(std::string_view itemId) { return {SourceType::Harvest, std::string(itemId)}; }
  static ItemSource FromRedeem() { return {SourceType::Redeem, std::nullopt}; }
  static ItemSource FromLevel(std::string_view levelId) { return {SourceType::Level, std::string(levelId)}; }
  static ItemSource FromGoal(std::string_view goalId) { return {SourceType::Goal, std::string(goalId)}; }
  static ItemSource FromShop() { return {SourceType::Shop, std::nullopt}; }
  static ItemSource FromVavu() { return {SourceType::Vavu, std::nullopt}; }
  static ItemSource FromDupe() { return {SourceType::Dupe, std::nullopt}; }
  static ItemSource FromLoot(std::string_view containerId) { return {SourceType::Loot, std::string(containerId)}; }
  static ItemSource FromCrm(std::string_view offerId) { return {SourceType::Crm, std::string(offerId)}; }
  static ItemSource FromBunnyMayhem() { return {SourceType::BunnyMayhem, std::nullopt}; }

  // Same type and the same id text (two none ids are equal; none differs from the empty text).
  // Merged is not compared.
  bool Equals(const ItemSource& other) const { return Type == other.Type && Id == other.Id; }
  friend bool operator==(const ItemSource& a, const ItemSource& b) { return a.Equals(b); }

  // Type * 397, exclusive-or the id's text hash (nothing for a none id). Deterministic across runs.
  std::int32_t GetHashCode() const;
};

inline const ItemSource ItemSource::Untracked{};

// The member name of a source type, as analytics report it.
std::string ToString(ItemSource::SourceType type);

// A plain pair of an item id and a count, as the predefined loot lists give them.
class ItemAmountPair {
 public:
  std::string ItemID;
  std::int32_t Count = 0;

  ItemAmountPair() = default;
  ItemAmountPair(std::string itemId, std::int32_t count) : ItemID(std::move(itemId)), Count(count) {}
};

}  // namespace ashvale

template <>
struct std::hash<ashvale::ItemSource> {
  std::size_t operator()(const ashvale::ItemSource& source) const {
    return static_cast<std::size_t>(static_cast<std::uint32_t>(source.GetHashCode()));
  }
};
