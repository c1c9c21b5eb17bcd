/*
 * Carries the data that each dialog needs from the code that queues it. A definition hands its
 * template name to the base class and holds its own payload, which the dialog reads in
 * InitFromDefinition. Close callbacks go into the base class's field and are run by the dialog's
 * Hide.
 */
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "features/treasure_tower/TreasureTowerActions.h"
#include "save/records/SaveData_TreasureTower.h"
#include "ui/dialogs/ModalDialogDefinition.h"

namespace ashvale {

// The definitions of the tower's dialogs inside a run (the leave question, a reward's info, the
// first-time steps, the rarity help), apart from the dialogs so that other tower screens can queue them.

class ModalTreasureTowerConfirmLeaveDefinition final : public ModalDialogDefinition {
 public:
  static constexpr const char* kTemplateName = "ModalTreasureTower_ConfirmLeave";
  ModalTreasureTowerConfirmLeaveDefinition(std::shared_ptr<TreasureTowerActionParams> params, std::function<void()> onClosed)
      : ModalDialogDefinition(kTemplateName), ActionParams(std::move(params)) {
    // A base class member cannot stand in this constructor's initialiser list, so it is assigned
    // in the body.
    CloseCallback = std::move(onClosed);
  }
  // Shared with the dialog, which passes the same object along with whichever action the player
  // chooses.
  std::shared_ptr<TreasureTowerActionParams> ActionParams;
};

class ModalTreasureTowerItemInfoPopupDefinition final : public ModalDialogDefinition {
 public:
  static constexpr const char* kTemplateName = "ModalTreasureTower_ItemInfoPopup";
  ModalTreasureTowerItemInfoPopupDefinition(std::string rewardPrefab, std::int32_t amount)
      : ModalDialogDefinition(kTemplateName), RewardPrefab(std::move(rewardPrefab)), Amount(amount) {}
  std::string RewardPrefab;
  // The popup shows the count only above 1.
  std::int32_t Amount = 0;
};

class ModalTreasureTowerFTUEDefinition final : public ModalDialogDefinition {
 public:
  static constexpr const char* kTemplateName = "ModalTreasureTower_FTUE";
  explicit ModalTreasureTowerFTUEDefinition(SaveData_TreasureTowerFTUEState::FTUE_States state)
      : ModalDialogDefinition(kTemplateName), _ftueState(state) {
    ObscureScreen = false;
  }
  // Chooses which of the dialog's looks is shown.
  SaveData_TreasureTowerFTUEState::FTUE_States _ftueState;
};

class ModalTreasureTowerRarityHelpDefinition final : public ModalDialogDefinition {
 public:
  static constexpr const char* kTemplateName = "ModalTreasureTower_RarityHelp";
  explicit ModalTreasureTowerRarityHelpDefinition(std::function<void()> onClosed) : ModalDialogDefinition(kTemplateName) {
    CloseCallback = std::move(onClosed);
  }
};

}  // namespace ashvale
