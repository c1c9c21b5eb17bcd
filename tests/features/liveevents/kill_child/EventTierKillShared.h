#pragma once

// What the event tier kill test and its child agree on.

#include <cstdint>
#include <string>

namespace ashvale::event_kill {

constexpr const char* kEventId = "evt_kill";
// Many small tiers, so that every run crosses some: tier i (from 0) needs (i + 1) * kTierStep points
// and pays one object of its own kind.
constexpr std::int32_t kTierCount = 1500;
constexpr std::int32_t kTierStep = 20;
inline std::string TierReward(std::int32_t tier) { return "Kill_Tier_" + std::to_string(tier); }

// The grants of the test's table, each a paid flow of event points that the child repeats.
enum class Grant : int {
  // Points earned away from the camp; each crossed tier's reward is carried home.
  CarriedHomeTiers = 0,
  // The final mission reward of a new event each run (its two objects carried home in one orb).
  EndMissionReward = 1,
  // Paid gacha spins of the medium tier: the charge and the container with its loot in one save.
  PaidGachaSpin = 2,
  // Wishes at the wishing well bought with gems: each charge is saved with the goal it buys.
  GemWish = 3,
  // A bought event offer of a new event each run, its grant delivered twice: the bought id, the
  // gems and the carried-home orb in one save set.
  EventOfferAward = 4,
  // The offers after an event ended, a new ended event each round: the upsell bought, one paid
  // spin of the doubler and its collect, each charge saved with what it bought.
  EndOfEventOffers = 5,
};

// The event offer row: the offer's pack, its gems and the object it carries home.
constexpr const char* kOfferPack = "event_offer_kill";
constexpr std::int32_t kOfferGems = 500;
constexpr const char* kOfferEventPrefix = "evt_kill_offer_";
inline std::string OfferReward(const std::string& eventId) {
  return "Offer_" + eventId.substr(std::string(kOfferEventPrefix).size());
}

// The gacha row: the container, the medium tier's cost and the wallet's gems at the first run.
constexpr const char* kGachaContainer = "Kill_Gacha_Basket";
constexpr std::int32_t kGachaCost = 7;
constexpr std::int64_t kGachaStartGems = 1000000;

// The gem wish row: the wallet's gems at the first run and the cost of one wish.
constexpr std::int64_t kInitialGems = 100000;
constexpr std::int32_t kWishGems = 10;

// The end-of-event offers row: six tiers of 10 points, four reached at 40 points; the upsell's 10
// missing points cost 2 gems and move the points to 51; a spin costs kOfferSpinGems; each tier pays
// two objects of its own.
constexpr const char* kEndOffersEventPrefix = "evt_kill_endoffers_";
constexpr std::int32_t kOfferPoints = 40;
constexpr std::int32_t kOfferPointsBought = 51;
constexpr std::int32_t kOfferUpsellGems = 2;
constexpr std::int32_t kOfferSpinGems = 3;
constexpr std::int32_t kOfferRewardCount = 2;
inline std::string EndOfferReward(const std::string& eventId, std::int32_t tier) {
  return "EndOffer_" + eventId.substr(std::string(kEndOffersEventPrefix).size()) + "_" + std::to_string(tier);
}

constexpr const char* kEndEventPrefix = "evt_kill_end_";
inline std::string FinalReward(const std::string& eventId, char which) {
  return "Final_" + eventId.substr(std::string(kEndEventPrefix).size()) + "_" + which;
}

}  // namespace ashvale::event_kill
