#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "app/CRMOffer.h"
#include "app/ICRMOfferManagementService.h"
#include "game/PlayedBoard.h"

namespace ashvale {

// The game's way of asking for personalised offers: the experiment ids, the player attributes every
// request carries, and the payer facts other features read too.
class QVCRMOfferHelper {
 public:
  static constexpr const char* EXPERIMENT__DRAGON_POWER = "av_dragon_power_offer";
  static constexpr const char* EXPERIMENT__LEVEL_COMPLETE = "av_level_complete_offer";
  static constexpr const char* EXPERIMENT__LOYALTY = "av_loyalty_offer";
  static constexpr const char* EXPERIMENT__WELCOME_BACK = "av_welcome_back_offer";
  static constexpr const char* EXPERIMENT__CAMP_ENTRY = "av_camp_entry_offer";
  static constexpr const char* EXPERIMENT__LIMITED_TIME = "av_limited_time_offer";
  static constexpr const char* EXPERIMENT__OFFER_FILTER = "av_camp_entry_offer";
  static constexpr const char* EXPERIMENT__SCHEDULE_CAMP_ENTRY_OFFER = "av_camp_entry_offer_schedule";
  static constexpr const char* EXPERIMENT__SET_CAMP_ENTRY_OFFER = "av_camp_entry_offer_set";

  enum class PayerStatus : std::int32_t { NonPayer = 0, LapsedPayer = 1, RecentPayer = 2 };

  // The board whose camp's dragon power the requests carry (the game's board in play until the
  // game root binds its own).
  static void UseBoard(PlayedBoard board);

  // Adds the eight payload entries in order. A key already present is the caller's fault: it is
  // reported and keeps its value.
  static void addPayload(CRMAttributeMap& attributes);
  // Bought gems or made a purchase; logs the answer.
  static bool isPayerUser();
  // Whole days since the latest spend (truncated toward zero); -1 when none is recorded.
  static std::int32_t getMostRecentSpend();
  // Whole days since the first session; 0 when none is recorded.
  static std::int32_t getDaysPassed();
  static PayerStatus GetPayerStatus();

  // Whole days from a Unix time to another, truncated toward zero.
  static std::int32_t DaysBetween(std::int64_t thenUnixSeconds, std::int64_t nowUnixSeconds);

  static void RequestOfferAssignment();
  static void RequestCampEntryOffer();
  static void RequestLimitedTimeOffer();
  static void RequestLevelCompletedOffer(const std::string& levelId);
  // These request nothing in this game.
  static void OnDragonPowerChanged(std::int32_t previous, std::int32_t current);
  static void RequestDragonPowerOffer() {}
  static void RequestLoyaltyOffer(std::int32_t) {}
  static void RequestWelcomeBackOffer(std::int32_t) {}

  static CRMOffer DeepCopy(const CRMOffer& offer) { return offer; }

 private:
  // The offer service when one is registered.
  static ICRMOfferManagementService* Service();
};

}  // namespace ashvale
