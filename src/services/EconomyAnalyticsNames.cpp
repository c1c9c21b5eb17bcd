/*
 * Translates economy numbers and currency ids into the fixed strings that analytics events carry.
 * The two reason tables are indexed directly by number through one bounds-checked lookup, while
 * currencies go through a switch. Nothing here fails or logs: whatever has no name comes back as
 * an empty string, so a caller that needs a name must test for that.
 */
#include "services/EconomyAnalyticsNames.h"

#include <array>
#include <string_view>

namespace ashvale {
namespace {

// The position is the reason's number, so the empty strings hold places: dropping the one at 11
// would move "starter_pack" from 12 to 11 and "duplicate" from 13 to 12. Append or fill in a gap,
// but never reorder.
constexpr std::array<std::string_view, 19> kEarnTypes = {
    "collect",   "sell",          "iap",       "daily",        "time_pass", "buy_energy", "stone",
    "buy_coin",  "redeemed_code", "rewarded",  "crm_offer",    "",          "starter_pack",
    "duplicate", "",              "",          "",             "",          ""};

// Numbers 1, 22, 25, 26 and 53-55 have no name; 58 and 59 lie past the table.
constexpr std::array<std::string_view, 58> kSpendTypes = {
    "speedup",                            // 0
    "",                                   // 1
    "unlock",                             // 2
    "level_reward",                       // 3
    "wake_up",                            // 4
    "buy_energy",                         // 5
    "buy_stone",                          // 6
    "buy_coin",                           // 7
    "buy_item",                           // 8
    "play_level",                         // 9
    "buy_gacha",                          // 10
    "buy_time",                           // 11
    "double_reward",                      // 12
    "duplicate",                          // 13
    "spin",                               // 14
    "respin",                             // 15
    "final_item",                         // 16
    "buy_heart",                          // 17
    "score_attack",                       // 18
    "booster",                            // 19
    "standard_spinner",                   // 20
    "premium_spinner",                    // 21
    "",                                   // 22
    "buy_item_vavu",                      // 23
    "upgrade_zen_temple",                 // 24
    "",                                   // 25
    "",                                   // 26
    "skip_goal",                          // 27
    "skip_season_quest",                  // 28
    "buy_wish",                           // 29
    "buy_item_boutique",                  // 30
    "buy_boonitem",                       // 31
    "skip_beacon_mission",                // 32
    "daily_login_streak",                 // 33
    "buy_dh_daily_deal",                  // 34
    "buy_dh_gacha",                       // 35
    "parchute",                           // 36
    "magic_merchant",                     // 37
    "dm_skip_timer",                      // 38
    "dm_additional_reward",               // 39
    "dm_refill_energy",                   // 40
    "dm_booster",                         // 41
    "dm_hire_dragon",                     // 42
    "dm_spend_energy",                    // 43
    "den_chest",                          // 44
    "skip_beacon_mission_season",         // 45
    "cloud_isle_reset",                   // 46
    "complete_live_event_beacon_mission", // 47
    "purchase_dragon_shrine_chest",       // 48
    "seasonal_offers",                    // 49
    "arcadia",                            // 50
    "tt_additional_jar_open",             // 51
    "tt_avoid_zomblins",                  // 52
    "",                                   // 53
    "",                                   // 54
    "",                                   // 55
    "tt_replay",                          // 56
    "tt_return_last_floor",               // 57
};

// N is taken from the table's type, so the bound follows when a table grows. With the 58 spend
// names, 57 gives "tt_return_last_floor" and 58 gives "", as does -1. Number 25 is within range
// but its entry is empty, so the result does not tell a gap from a number outside the table.
template <std::size_t N>
std::string NameAt(const std::array<std::string_view, N>& names, std::int32_t value) {
  if (value < 0 || static_cast<std::size_t>(value) >= N) return {};
  return std::string(names[static_cast<std::size_t>(value)]);
}

}  // namespace

// The strings often differ from the enumerators, as with Emblems and "coin" or Life and "hearts",
// so they cannot be derived from the enum's names.
std::string EconomyAnalyticsNames::getCurrencyStrValue(CurrencyID i_currency) {
  switch (i_currency) {
    case CurrencyID::Emblems:
      return "coin";
    case CurrencyID::Stone:
      return "stone";
    case CurrencyID::Premium:
      return "gem";
    case CurrencyID::Energy:
      return "energy";
    case CurrencyID::Life:
      return "hearts";
    case CurrencyID::Rewarded:
      return "rewarded";
    case CurrencyID::Dust:
      return "dragon_dust";
    // A currency added to the enum lands here and gets "" until it has its own case.
    default:
      return {};
  }
}

// Earn and spend numbers are separate series even where they agree: 5 is "buy_energy" in both, but
// 6 is "stone" here and "buy_stone" as a spend reason.
std::string EconomyAnalyticsNames::EarnTypeName(std::int32_t earnType) { return NameAt(kEarnTypes, earnType); }

// Number 8 is "buy_item" here but "redeemed_code" as an earn reason, so a number passed to the
// wrong one of these two methods still yields a plausible name.
std::string EconomyAnalyticsNames::SpendTypeName(std::int32_t spendType) { return NameAt(kSpendTypes, spendType); }

}  // namespace ashvale
