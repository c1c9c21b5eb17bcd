#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "save/records/SaveData_TreasureTower.h"
#include "ui/scroll/QVScrollViewElementData.h"

namespace ashvale {

// The tower scene's view states, stored by number.
enum class TreasureTowerViewState : std::int32_t {
  Idle = 0,
  Initializing = 1,
  RevealJars = 2,
  WaitingForInput = 3,
  RevealReward = 4,
  AddRewardToList = 5,
  RevealZomblin = 6,
  WaitingForZomblinResponse = 7,
  RevealMissedRewards = 8,
  TransitionFloor = 9,
  WaitingForTopFloorAction = 10,
  AnimateTopFloorInteraction = 11,
  RevealTopFloorRewards = 12,
  WaitingForConfirmLeaveWithRewards = 13,
  WaitingForConfirmLeaveWithoutRewards = 14,
  WaitingForClaimTopFloorRewards = 15,
  AnimateTopFloorClaimRewards = 16,
  WaitingForJackpotInteraction = 17,
  WaitingForCompleteFloorInteraction = 18,
  CollectRewards = 19,
  ExitFeature = 20,
};

// The states in which the scene waits for the player, the only ones in which a queued action runs.
constexpr bool IsWaitingForInput(TreasureTowerViewState state) {
  switch (state) {
    case TreasureTowerViewState::WaitingForInput:
    case TreasureTowerViewState::WaitingForZomblinResponse:
    case TreasureTowerViewState::WaitingForTopFloorAction:
    case TreasureTowerViewState::WaitingForConfirmLeaveWithRewards:
    case TreasureTowerViewState::WaitingForConfirmLeaveWithoutRewards:
    case TreasureTowerViewState::WaitingForClaimTopFloorRewards:
    case TreasureTowerViewState::WaitingForJackpotInteraction:
    case TreasureTowerViewState::WaitingForCompleteFloorInteraction:
      return true;
    default:
      return false;
  }
}

// One earned-reward tile of the tower's HUD and dialogs, and the tile a player tapped. The appear
// animation plays once per data object; two data are equal only when they are the same object (each
// holds its own reward).
class TreasureTowerRewardCardData final : public QVScrollViewElementData {
 public:
  TreasureTowerRewardCardData() = default;
  TreasureTowerRewardCardData(SaveData_TreasureTowerReward reward, bool doScaleIn)
      : Reward(std::move(reward)), DoScaleIn(doScaleIn) {}
  TreasureTowerRewardCardData(const TreasureTowerRewardCardData&) = default;
  TreasureTowerRewardCardData& operator=(const TreasureTowerRewardCardData&) = default;
  bool Equals(const QVScrollViewElementData& other) const override { return &other == this; }

  SaveData_TreasureTowerReward Reward;
  bool DoScaleIn = false;
};

// What travels with a player action from the input through the queue into the scene's next state.
struct TreasureTowerActionParams {
  std::int32_t SelectedJarIndex = -1;
  bool IsBonusUpsell = false;
  // Rewards won by the action; none until first needed.
  std::optional<std::vector<SaveData_TreasureTowerReward>> EarnedRewards;
  // Filled by the scene when it reveals the other jars.
  std::optional<std::vector<SaveData_TreasureTowerReward>> MissedRewards;
  std::int32_t DebugIntParam = 0;
  std::string ZomblinPrefab;
  bool FromCannotAfford = false;
  std::optional<TreasureTowerRewardCardData> RewardCardData;
};

// One player action of a run and its parameters (may be none).
struct TreasureTowerAction {
  enum class ActionType : std::int32_t {
    Unset = 0,
    SelectJar = 1,
    RequestLeaveWithRewards = 2,
    ConfirmLeaveWithRewards = 3,
    CancelLeaveWithRewards = 4,
    RequestLeaveWithoutRewards = 5,
    ConfirmLeaveWithoutRewards = 6,
    PayToContinue = 7,
    W2EToContinue = 8,
    CancelLeaveWithoutRewards = 9,
    TopFloorInteraction = 10,
    ClaimTopFloorRewards = 11,
    PurchaseBonusItem = 12,
    ContinueJackpotFloor = 13,
    ResumeRunFromFloor = 14,
    CompleteFloor = 15,
    OpenGemShop = 16,
    OpenRarityInfoPopup = 17,
    OpenHelpInfoPopup = 18,
    OpenConfirmPurchasePopup = 19,
    DEBUG_SkipToFloor = 20,
    TapRewardCard = 21,
  };

  TreasureTowerAction(ActionType type, std::shared_ptr<TreasureTowerActionParams> params)
      : Type(type), ActionParams(std::move(params)) {}

  ActionType Type = ActionType::Unset;
  std::shared_ptr<TreasureTowerActionParams> ActionParams;
};

// The member's own name; the number for a value outside the enumeration.
std::string ToString(TreasureTowerAction::ActionType type);

// The tower scene as the manager sees it: its view state, the state changes the manager asks for and
// the moments around the gem shop, the rarity help and a paid continue. The scene component
// implements it and registers itself with the manager while it exists.
class ITreasureTowerScene {
 public:
  virtual ~ITreasureTowerScene() = default;
  virtual TreasureTowerViewState State() const = 0;
  virtual void TryChangeState(TreasureTowerViewState state, std::shared_ptr<TreasureTowerActionParams> params) = 0;
  virtual void OnShopOpened() = 0;
  virtual void OnShopClosed() = 0;
  virtual void OnRarityInfoPopupOpened() = 0;
  // After a paid continue: the next pick is among three jars.
  virtual void ShowThreeJars() = 0;
};

}  // namespace ashvale
