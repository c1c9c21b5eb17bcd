#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "features/treasure_tower/TreasureTowerActions.h"
#include "features/treasure_tower/ui/TreasureTowerDialogDefinitions.h"
#include "features/treasure_tower/ui/TreasureTowerUIServices.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/ui/TextLabel.h"
#include "save/records/SaveData_TreasureTower.h"
#include "ui/dialogs/ModalDialogDefinition.h"
#include "ui/dialogs/UGUI_ModalDialog.h"

namespace platform {
class Engine;
}

namespace ashvale {

class Component_UGUI_DrawnObjectIcon;
class QVScrollView;
class StateSwitch;
class TreasureTowerLootWidgetJarView;

// The tower's dialogs inside a run: the leave question, the collected rewards,
// a reward's info, the first-time steps and the rarity help. Every choice goes to the manager's
// action queue or the scene's state; the dialogs only show values.

// The floors to the next treasure room, super treasure room and top floor (-1 without a run) give
// the leave dialog's text: the term and the number it is filled with (empty when it has none).
struct TreasureTowerLeaveText {
  std::string term;
  std::string value;
};
TreasureTowerLeaveText LeaveTextFor(std::int32_t toJackpot, std::int32_t toSuperJackpot, std::int32_t toTopFloor);

class Component_UGUI_ModalTreasureTowerConfirmLeave final : public UGUI_ModalDialog {
 public:
  static constexpr const char* kTemplateName = ModalTreasureTowerConfirmLeaveDefinition::kTemplateName;
  TreasureTowerUI UI;
  platform::Handle<StateSwitch> StateSwitchRef;
  platform::Handle<platform::TextLabel> LeaveWithRewardsLabel;
  platform::Handle<platform::TextLabel> LeaveWithoutRewardsLabel;
  platform::Handle<platform::TextLabel> PayToContinueGemCostLabel;
  platform::Handle<QVScrollView> EarnedRewardsScrollView;
  std::string EarnedRewardsCardPrefab;

  void InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) override;
  void Hide() override;
  void Render();
  void BT_ConfirmLeaveWithRewards();
  void BT_CancelLeaveWithRewards();
  void BT_ConfirmLeaveWithoutRewards();
  void BT_PayToContinue();
  void BT_GoBack();

 private:
  void Enqueue(TreasureTowerAction::ActionType type);
  std::shared_ptr<TreasureTowerActionParams> _actionParams;
  std::function<void()> _closeCallback;
};

class Component_UGUI_ModalTreasureTowerCollectRewards final : public UGUI_ModalDialog {
 public:
  static constexpr const char* kTemplateName = "ModalTreasureTower_CollectRewards";
  TreasureTowerUI UI;
  platform::Handle<QVScrollView> EarnedRewardsScrollView;
  std::string EarnedRewardsCardPrefab;

  void InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) override;
  void Render();
  void BT_Continue();
};

class Component_UGUI_ModalTreasureTowerItemInfoPopup final : public UGUI_ModalDialog {
 public:
  static constexpr const char* kTemplateName = ModalTreasureTowerItemInfoPopupDefinition::kTemplateName;
  platform::Handle<platform::TextLabel> LabelPrefabName;
  platform::Handle<platform::TextLabel> LabelRarity;
  platform::Handle<platform::TextLabel> LabelDescription;
  platform::Handle<platform::TextLabel> LabelAmount;
  platform::Handle<platform::GameObject> ContainerAmount;
  platform::Handle<Component_UGUI_DrawnObjectIcon> RewardImage;

  void InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) override;
  void Render(const ModalTreasureTowerItemInfoPopupDefinition* definition);
  void BT_Okay() { Hide(); }
  // The older toolkit's colour codes of a description turned into bold.
  static std::string ColourCodesToBold(std::string text);
};

class Component_UGUI_ModalTreasureTowerFTUE final : public UGUI_ModalDialog {
 public:
  static constexpr const char* kTemplateName = ModalTreasureTowerFTUEDefinition::kTemplateName;
  static constexpr float kTimeoutSeconds = 10.0f;
  Component_UGUI_ModalTreasureTowerFTUE() : UGUI_ModalDialog(platform::Ticks::Update) {}
  platform::Handle<StateSwitch> ftueStateSwitch;

  void InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) override;
  void Render();
  void OnButton() { Hide(); }

 protected:
  void Update() override;

 private:
  float _timeoutCounter = 0.0f;
  SaveData_TreasureTowerFTUEState::FTUE_States _ftueState = SaveData_TreasureTowerFTUEState::FTUE_States::Appear;
};

class Component_UGUI_ModalTreasureTowerRarityHelp final : public UGUI_ModalDialog {
 public:
  static constexpr const char* kTemplateName = ModalTreasureTowerRarityHelpDefinition::kTemplateName;
  std::vector<platform::Handle<TreasureTowerLootWidgetJarView>> RarityJars;
  std::vector<TreasureTowerRarity> Rarities;

  void InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) override;
  void Hide() override;
  void BT_Close() { Hide(); }

 private:
  std::shared_ptr<ModalDialogDefinition> _definition;
};

// The five dialogs' templates, and those of the dialogs they open that the build may lack (the
// download notice).
void RegisterTreasureTowerDialogTemplates(platform::Engine& engine, const TreasureTowerUI& ui);

}  // namespace ashvale
