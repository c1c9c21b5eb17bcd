#pragma once

#include <cstdint>
#include <string>

#include "core/CurrencyID.h"

namespace ashvale {

// The steps and kinds of the treasure tower's funnel event, by number; the event builder turns them
// into their texts.
enum class TreasureTowerFunnelEventSteps : std::int32_t {
  visible = 0,
  click = 1,
  start = 2,
  click_jar = 3,
  autoplay = 4,
  continue_ = 5,
  zomblins_appeared = 6,
  zomblins_continue = 7,
  give_up = 8,
  manual_exit = 9,
  manual_exit_confirm = 10,
  manual_exit_cancel = 11,
  leave = 12,
  finish = 13,
  grand_rewards_granted = 14,
};
enum class TreasureTowerFunnelEventTypes : std::int32_t { hub = 0, floor = 1, none = 2 };
enum class TreasureTowerFunnelEventSource : std::int32_t { beacon = 0, hud_icon = 1, merge_trigger = 2, none = 3 };
enum class TreasureTowerFunnelEventPlayStatus : std::int32_t { free = 0, replay = 1, return_last_floor = 2, none = 3 };
enum class TreasureTowerFunnelEventZomblinsContinueType : std::int32_t { continue_ = 0, gems = 1, w2e = 2, none = 3 };
enum class TreasureTowerFunnelEventVisibleStatus : std::int32_t { freeplay = 0, fiveTokens = 1, other = 2, unset = 3 };
// The tower's floor types by the numbers of its configuration (Default 1, Jackpot 2, SuperJackpot 3,
// TopFloor 4; anything else is no floor).
enum class TreasureTowerFunnelFloorType : std::int32_t { Invalid = 0, Default = 1, Jackpot = 2, SuperJackpot = 3, TopFloor = 4 };

// The values of one "treasure_tower_funnel" event, in the builder's order.
struct TreasureTowerFunnelValues {
  TreasureTowerFunnelEventSteps step = TreasureTowerFunnelEventSteps::visible;
  TreasureTowerFunnelEventTypes type = TreasureTowerFunnelEventTypes::hub;
  TreasureTowerFunnelEventSource source = TreasureTowerFunnelEventSource::none;
  TreasureTowerFunnelEventPlayStatus playStatus = TreasureTowerFunnelEventPlayStatus::none;
  std::string floorId;
  TreasureTowerFunnelFloorType floorType = TreasureTowerFunnelFloorType::Invalid;
  TreasureTowerFunnelEventZomblinsContinueType zomblinsContinueType = TreasureTowerFunnelEventZomblinsContinueType::none;
  std::string rewards;
  std::string remainingRewards;
  std::string instanceId;
  std::int32_t jarNumberClicked = 0;
  std::string theme;
  CurrencyID currencyType = static_cast<CurrencyID>(0);  // none
  std::int32_t currencyAmount = 0;
  std::string bucketName;
  TreasureTowerFunnelEventVisibleStatus visibleStatus = TreasureTowerFunnelEventVisibleStatus::unset;
  std::string rewardWon;
  std::int32_t rewardAmountWon = 0;
  std::int32_t cumulativeGemSpent = 0;
};

// The texts the event carries for each value; the empty text for a value without one.
std::string TreasureTowerFunnelText(TreasureTowerFunnelEventSteps step);
std::string TreasureTowerFunnelText(TreasureTowerFunnelEventTypes type);
std::string TreasureTowerFunnelText(TreasureTowerFunnelEventSource source);
std::string TreasureTowerFunnelText(TreasureTowerFunnelEventPlayStatus status);
std::string TreasureTowerFunnelText(TreasureTowerFunnelFloorType type);
std::string TreasureTowerFunnelText(TreasureTowerFunnelEventZomblinsContinueType type);
std::string TreasureTowerFunnelText(TreasureTowerFunnelEventVisibleStatus status);
std::string TreasureTowerFunnelCurrencyText(CurrencyID currency);

}  // namespace ashvale
