#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "economy/EconTypes.h"
#include "platform/engine/Math.h"
#include "ui/dialogs/CampObjectClaimedDefinition.h"
#include "ui/dialogs/ModalDialogDefinition.h"

namespace ashvale {

// The season's dialogs that the main screen and its columns open, each named by its template; a
// dialog whose template is not in the build is logged by the game's side and not shown.

// The main screen.
class ModalRoyalPassDefinition final : public ModalDialogDefinition {
 public:
  static constexpr const char* kTemplateName = "RoyalPassMainUI";
  ModalRoyalPassDefinition() : ModalDialogDefinition(kTemplateName) {}
};

// A resource or boost reward claimed: the amount counts up from the wallet's amount before the claim
// (for a boost, the boost in percent before it).
class ModalRoyalpassRewardClaimedDefinition final : public ModalDialogDefinition {
 public:
  static constexpr const char* kTemplateName = "ModalSeasonRewardClaimed";
  ModalRoyalpassRewardClaimedDefinition() : ModalDialogDefinition(kTemplateName) {}
  std::string Title, Rarity, Description;
  std::int32_t Amount = 0;
  SeasonQuestRewardType RewardType = SeasonQuestRewardType::Coin;
  std::int32_t AnimateResourceAmountFrom = 0;
  std::string IconPrefab;
};

// A portrait claimed.
class PortraitClaimedDefinition final : public ModalDialogDefinition {
 public:
  static constexpr const char* kTemplateName = "ModalSeasonPortraitClaimed";
  PortraitClaimedDefinition() : ModalDialogDefinition(kTemplateName) {}
  std::string Title, Rarity, IconPrefab;
};

// The active quest's information, or its finish for gems.
class SeasonQuestDefinition final : public ModalDialogDefinition {
 public:
  static constexpr const char* kTemplateName = "ModalSeasonQuest";
  SeasonQuestDefinition() : ModalDialogDefinition(kTemplateName) {}
  std::int32_t QuestType = 0, QuestCategory = 0, CurrentProgress = 0, TargetProgress = 0;
  std::string Name;
  bool FinishNowMode = false;
  std::int32_t FinishNowCost = 0;
};

// A season quest's reward now and after the next beacon upgrade: the reward at the season beacon's
// level and at the next one (the season beacon's dialog shows it).
class SeasonBeaconRewardUpgradeDefinition final : public ModalDialogDefinition {
 public:
  static constexpr const char* kTemplate = "Modal_SeasonUpgradeReward";
  SeasonBeaconRewardUpgradeDefinition(std::string firstItemId, std::string secondItemId, std::int32_t firstItemAmount,
                                      std::int32_t secondItemAmount)
      : ModalDialogDefinition(kTemplate),
        FirstItemId(std::move(firstItemId)),
        SecondItemId(std::move(secondItemId)),
        FirstItemAmount(firstItemAmount),
        SecondItemAmount(secondItemAmount) {}
  std::string FirstItemId, SecondItemId;
  std::int32_t FirstItemAmount = 0, SecondItemAmount = 0;
};

// The templates shown by name alone.
inline constexpr const char* kSeasonPurchaseTemplate = "ModalSeasonPurchase";
inline constexpr const char* kSeasonNotEnoughDragonPowerTemplate = "ModalSeasonNotEnoughDragonPower";

}  // namespace ashvale
