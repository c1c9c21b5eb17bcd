#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/engine/Object.h"
#include "platform/ui/TextLabel.h"
#include "ui/dialogs/ModalDialogDefinition.h"
#include "ui/dialogs/UGUI_ModalDialog.h"

namespace platform {
class Engine;
}

namespace ashvale {

class Component_UGUI_DrawnObjectIcon;
class DragonAttributeViewSet;
class MatchObjectDefinition;
class StateSwitch;

// The engine-UI victory screen of a reward (the dragon missions' completion shows it embedded): the
// reward's name, level and picture, a dragon's attributes, and a continue button whose action its
// owner gives. The double-reward offer of this generation does nothing.
class Component_UGUI_ModalChallengeVictory final : public UGUI_ModalDialog {
 public:
  static constexpr const char* kTemplateName = "ModalChallengeVictory_UGUI";
  static constexpr const char* kContinueButton = "ContinueButton";
  static constexpr const char* kDoubleButton = "DoubleRewardsButton";

  class ModalDefinition final : public ModalDialogDefinition {
   public:
    ModalDefinition() : ModalDialogDefinition(kTemplateName) {}
    std::shared_ptr<const MatchObjectDefinition> Reward;
    std::string HeaderText;
    bool DoubleRewards = false;
    int DoubleRewardsGemCost = 0;
    std::function<void()> OnContinueCallback;
  };

  static void RegisterTemplate(platform::Engine& engine);

  platform::Handle<StateSwitch> DoubleRewardsStateSwitch;
  platform::Handle<StateSwitch> DragonStateSwitch;
  platform::Handle<Component_UGUI_DrawnObjectIcon> VideoBooth;
  platform::Handle<platform::TextLabel> HeaderLabel;
  platform::Handle<platform::TextLabel> RewardNameLabel;
  platform::Handle<platform::TextLabel> RewardLevelLabel;
  platform::Handle<platform::TextLabel> DoubleRewardGemCost;
  platform::Handle<DragonAttributeViewSet> AttributeViews;

  // A definition of another kind clears the stored one.
  void InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) override;
  void Render();
  // The owner's continue action (which closes the screen), else the screen hides.
  void BT_OnContinueClicked();
  void BT_OnDoubleRewardsClicked() {}
  void ShowDoubleDragonEffect() {}
  const std::shared_ptr<ModalDefinition>& StoredDefinition() const { return _definition; }

 private:
  std::shared_ptr<ModalDefinition> _definition;
};

}  // namespace ashvale
