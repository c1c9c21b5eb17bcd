#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/CurrencyID.h"

namespace ashvale {

// Why currency was earned, numbered as the economy analytics events number it.
enum class EnumEconEarnType : std::int32_t {
  COLLECT = 0,
  SELL = 1,
  IAP = 2,
  DAILY = 3,
  TIME_PASS = 4,
  BUY_ENERGY = 5,
  BUY_STONE = 6,
  BUY_COIN = 7,
  CRM_CODE_REDEEM = 8,
  CRM_GIFT_REDEEM = 8,
  REWARDED = 9,
  CRM_OFFER = 10,
  EVENT_OFFER = 11,
  STARTER_PACK = 12,
  DUPLICATE = 13,
  SEASON_QUEST_REWARD = 14,
  REFUND = 15,
  TT_UNLOCK = 16,
  TT_RECEIVE_REWARDS = 17,
  ROYAL_PASS_PLUS = 18,
};

// Why currency was spent, numbered as the economy analytics events number them (1 has no member).
enum class EnumEconSpendType : std::int32_t {
  SPEEDUP = 0,
  UNLOCK = 2,
  LEVEL_REWARD = 3,
  WAKE_UP = 4,
  BUY_ENERGY = 5,
  BUY_STONE = 6,
  BUY_COIN = 7,
  BUY_ITEM = 8,
  PLAY_LEVEL = 9,
  BUY_GACHA = 10,
  BUY_TIME = 11,
  DOUBLE_REWARD = 12,
  DUPLICATE = 13,
  SPIN = 14,
  RESPIN = 15,
  EVENT_FINAL_ITEM = 16,
  BUY_HEART = 17,
  PLAY_SCORE_ATTACK = 18,
  BOOSTER_PURCHASE = 19,
  SPINNER_STANDARD = 20,
  SPINNER_PREMIUM = 21,
  BUY_BUNDLE = 22,
  BUY_ITEM_VAVU = 23,
  UPGRADE_ZEN_TEMPLE = 24,
  EGG_BANK = 25,
  CODE_RETURN = 26,
  SKIP_GOAL = 27,
  SKIP_SEASON_QUEST = 28,
  BUY_WISHINGWELL = 29,
  BUY_ITEM_BOUTIQUE = 30,
  BUY_ITEM_BOON = 31,
  SKIP_BEACON_MISSION = 32,
  DAILY_LOGIN_STREAK = 33,
  BUY_ITEM_DH_DAILYDEALS = 34,
  BUY_ITEM_DH_GACHA = 35,
  FLY_BY_SHOP_SET_OFFER = 36,
  FLY_BY_SHOP_ITEM_OFFER = 37,
  DM_SKIP_TIMER = 38,
  DM_ADDITIONAL_REWARD = 39,
  DM_REFILL_ENERGY = 40,
  DM_BOOSTER = 41,
  DM_HIRE_DRAGON = 42,
  DM_SPEND_ENERGY = 43,
  DC_REWARD = 44,
  SKIP_SEASON_BEACON_MISSION = 45,
  CLOUD_ISLE_RESET = 46,
  COMPLETE_LIVE_EVENT_BEACON_MISSION = 47,
  DRAGON_SHRINE = 48,
  SEASONAL_OFFER_PURCHASE = 49,
  ARCADIA_SHOP = 50,
  TREASURE_TOWER_BONUS_REWARD = 51,
  TREASURE_TOWER_PAY_TO_CONTINUE = 52,
  FERTILE_FIELDS_PREMIUM_LAND = 53,
  FERTILE_FIELDS_SPLIT_ITEM = 54,
  FERTILE_FIELDS_LIMITED_OFFER_REFRESH = 55,
  TREASURE_TOWER_REPLAY = 56,
  TREASURE_TOWER_RETURN_LAST_FLOOR = 57,
  SQ_SKIP_QUEST = 58,
  ARCADIA_BORROW_DRAGON = 59,
};

// The kinds of season rewards; the three boost members also name the boosts the wallet and the
// creatures apply.
enum class SeasonQuestRewardType : std::int32_t {
  Portrait = 0,
  CampObject = 1,
  Coin = 2,
  Stone = 3,
  Gem = 4,
  SpeedBoost = 5,
  EnergyBoost = 6,
  StorageBoost = 7,
  Arcadia = 8,
};

// The board object a credit came from or a charge paid for, as the economy events describe it.
struct CurrencySource {
  // The template name of the object's definition.
  std::string definition;
  // The object's item id.
  std::int64_t itemId = -1;
  // Set when the object carries a progression-duplicate case: the template whose duplicate it is.
  std::optional<std::string> duplicateOf;
};

// One "econ_earn" event as the wallet sends it.
struct EconEarnEvent {
  CurrencyID currency{};
  EnumEconEarnType earnType = EnumEconEarnType::COLLECT;
  std::string levelId;
  // The definition of the source (empty: none).
  std::string objectDefinition;
  std::int64_t itemId = -1;
  std::int64_t amount = 0;
  // The offer's id, when an offer paid out.
  std::string offerId;
};

// One "econ_spend" event as the wallet sends it.
struct EconSpendEvent {
  CurrencyID currency{};
  EnumEconSpendType spendType = EnumEconSpendType::UNLOCK;
  std::string levelId;
  std::string objectDefinition;
  std::int64_t itemId = -1;
  std::int64_t amount = 0;
  std::string objectName;
  std::string objectFID;
  std::string location;
};

}  // namespace ashvale
