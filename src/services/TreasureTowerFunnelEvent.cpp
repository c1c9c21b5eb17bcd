/*
 * Builds the treasure tower's funnel event from a TreasureTowerFunnelValues record. Each enum has
 * its own TreasureTowerFunnelText overload, chosen by the type of the field, and the event builder
 * calls them while filling one flat list of texts. Values without a text become empty strings, so
 * the list has the same keys for every step. The texts are what the event carries, so renaming an
 * enumerator changes nothing in the data, while editing a string does.
 */
#include "services/TreasureTowerFunnelEvent.h"

#include "services/QVAnalyticsHelper.h"

namespace ashvale {

// Has no default case, so a compiler that checks switches over enums can point out a step added
// without a text.
std::string TreasureTowerFunnelText(TreasureTowerFunnelEventSteps step) {
  using S = TreasureTowerFunnelEventSteps;
  switch (step) {
    case S::visible: return "visible";
    case S::click: return "click";
    case S::start: return "start";
    case S::click_jar: return "click_jar";
    case S::autoplay: return "autoplay";
    // The enumerator ends in an underscore because continue is a C++ keyword; the text has none.
    case S::continue_: return "continue";
    case S::zomblins_appeared: return "zomblins_appeared";
    case S::zomblins_continue: return "zomblins_continue";
    case S::give_up: return "give_up";
    case S::manual_exit: return "manual_exit";
    case S::manual_exit_confirm: return "manual_exit_confirm";
    case S::manual_exit_cancel: return "manual_exit_cancel";
    case S::leave: return "leave";
    case S::finish: return "finish";
    case S::grand_rewards_granted: return "grand_rewards_granted";
  }
  // Reached only by a number outside the listed steps, which a cast can produce.
  return {};
}

std::string TreasureTowerFunnelText(TreasureTowerFunnelEventTypes type) {
  switch (type) {
    case TreasureTowerFunnelEventTypes::hub: return "hub";
    case TreasureTowerFunnelEventTypes::floor: return "floor";
    // Covers none as well as numbers outside the enum; the overloads below use their default the
    // same way for none, unset or Invalid.
    default: return {};
  }
}

std::string TreasureTowerFunnelText(TreasureTowerFunnelEventSource source) {
  switch (source) {
    case TreasureTowerFunnelEventSource::beacon: return "beacon";
    case TreasureTowerFunnelEventSource::hud_icon: return "hud_icon";
    case TreasureTowerFunnelEventSource::merge_trigger: return "merge_trigger";
    default: return {};
  }
}

std::string TreasureTowerFunnelText(TreasureTowerFunnelEventPlayStatus status) {
  switch (status) {
    case TreasureTowerFunnelEventPlayStatus::free: return "free";
    case TreasureTowerFunnelEventPlayStatus::replay: return "replay";
    case TreasureTowerFunnelEventPlayStatus::return_last_floor: return "return_last_floor";
    default: return {};
  }
}

// Here the texts differ from the enumerator names: Jackpot is sent as "treasure_room" and Default
// as "standard", so neither can be derived from the other.
std::string TreasureTowerFunnelText(TreasureTowerFunnelFloorType type) {
  switch (type) {
    case TreasureTowerFunnelFloorType::Default: return "standard";
    case TreasureTowerFunnelFloorType::Jackpot: return "treasure_room";
    case TreasureTowerFunnelFloorType::SuperJackpot: return "super_treasure_room";
    case TreasureTowerFunnelFloorType::TopFloor: return "top";
    default: return {};
  }
}

std::string TreasureTowerFunnelText(TreasureTowerFunnelEventZomblinsContinueType type) {
  switch (type) {
    case TreasureTowerFunnelEventZomblinsContinueType::continue_: return "continue";
    case TreasureTowerFunnelEventZomblinsContinueType::gems: return "gems";
    case TreasureTowerFunnelEventZomblinsContinueType::w2e: return "w2e";
    default: return {};
  }
}

std::string TreasureTowerFunnelText(TreasureTowerFunnelEventVisibleStatus status) {
  switch (status) {
    case TreasureTowerFunnelEventVisibleStatus::freeplay: return "freeplay";
    // A C++ name cannot begin with a digit, hence fiveTokens for "5tokens".
    case TreasureTowerFunnelEventVisibleStatus::fiveTokens: return "5tokens";
    case TreasureTowerFunnelEventVisibleStatus::other: return "other";
    default: return {};
  }
}

// Named apart from the overloads because CurrencyID is shared with the rest of the game; only the
// two currencies listed here have a text.
std::string TreasureTowerFunnelCurrencyText(CurrencyID currency) {
  switch (currency) {
    case CurrencyID::Premium: return "gems";
    case CurrencyID::TreasureTower_Token: return "tokens";
    default: return {};
  }
}

// A member of QVAnalyticsHelper defined here, next to the texts it needs. It only reads the record
// and does not check that fields suit the step: a visible step with jarNumberClicked left at 0
// still carries "jar_number_clicked" as "0".
void QVAnalyticsHelper::TreasureTowerFunnelEvent(const TreasureTowerFunnelValues& v) {
  Send(AnalyticsEvent{"treasure_tower_funnel",
                      {{"step", TreasureTowerFunnelText(v.step)},
                       {"type", TreasureTowerFunnelText(v.type)},
                       {"source", TreasureTowerFunnelText(v.source)},
                       {"play_status", TreasureTowerFunnelText(v.playStatus)},
                       {"floor_id", v.floorId},
                       {"floor_type", TreasureTowerFunnelText(v.floorType)},
                       {"zomblins_continue_type", TreasureTowerFunnelText(v.zomblinsContinueType)},
                       {"rewards", v.rewards},
                       {"remaining_rewards", v.remainingRewards},
                       {"instance_id", v.instanceId},
                       {"jar_number_clicked", std::to_string(v.jarNumberClicked)},
                       {"theme", v.theme},
                       {"currency_type", TreasureTowerFunnelCurrencyText(v.currencyType)},
                       {"currency_amount", std::to_string(v.currencyAmount)},
                       {"bucket_name", v.bucketName},
                       {"visible_status", TreasureTowerFunnelText(v.visibleStatus)},
                       {"reward_won", v.rewardWon},
                       {"reward_amount_won", std::to_string(v.rewardAmountWon)},
                       {"cumulative_gem_spent", std::to_string(v.cumulativeGemSpent)}}});
}

}  // namespace ashvale
