#pragma once

#include <cstdint>
#include <string>

#include "economy/EconTypes.h"
#include "platform/engine/Math.h"
#include "ui/dialogs/ModalDialogDefinition.h"

namespace ashvale {

// The season's dialogs that the main screen and its columns open, each named by its template. The
// claimed dialogs, the quest dialog and the purchase come with their own screens; until their
// templates are in the build the game's side logs that they are not and shows nothing.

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

// A camp object (or a realm object) claimed.
class CampObjectClaimedDefinition final : public ModalDialogDefinition {
 public:
  static constexpr const char* kTemplateName = "ModalSeasonCampObjectClaimed";
  CampObjectClaimedDefinition() : ModalDialogDefinition(kTemplateName) {}
  std::string Title, Rarity;
  platform::Color RarityColor;
  std::string Description;
  // "x{0} " of the count.
  std::string Count;
  std::string IconPrefab;
  bool IsArcadiaReward = false;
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

// A reward at the season beacon's level and at the next one.
class SeasonBeaconRewardUpgradeDefinition final : public ModalDialogDefinition {
 public:
  static constexpr const char* kTemplateName = "ModalSeasonBeaconRewardUpgrade";
  SeasonBeaconRewardUpgradeDefinition() : ModalDialogDefinition(kTemplateName) {}
  std::string CurrentId, NextId;
  std::int32_t CurrentAmount = 0, NextAmount = 0;
};

// The templates shown by name alone.
inline constexpr const char* kSeasonPurchaseTemplate = "ModalSeasonPurchase";
inline constexpr const char* kSeasonNotEnoughDragonPowerTemplate = "ModalSeasonNotEnoughDragonPower";

}  // namespace ashvale
