#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/ui/TextLabel.h"
#include "ui/dialogs/ModalDialogDefinition.h"
#include "ui/dialogs/UGUI_ModalDialog.h"

namespace ashvale {

class Component_UGUI_DrawnObjectIcon;
class MatchObjectDefinition;
class StateSwitch;

// One rewarded object with its count, congratulated on the engine UI.
class Modal_EventRewardDefinition : public ModalDialogDefinition {
 public:
  static constexpr const char* kTemplate = "ModalCongratulationReward_UGUI";
  Modal_EventRewardDefinition(std::shared_ptr<const MatchObjectDefinition> objectDef, std::int32_t rewardCount,
                              std::function<void()> hideAction)
      : ModalDialogDefinition(kTemplate),
        ObjectDef(std::move(objectDef)),
        RewardCount(rewardCount),
        HideAction(std::move(hideAction)) {}

  std::shared_ptr<const MatchObjectDefinition> ObjectDef;
  std::int32_t RewardCount = 0;
  std::function<void()> HideAction;
};

// The same with the rarity as the title; the override (when given and not empty) names it.
class Modal_EventRewardRarityDefinition : public ModalDialogDefinition {
 public:
  static constexpr const char* kTemplate = "ModalCongratulationRewardRarity_UGUI";
  Modal_EventRewardRarityDefinition(std::shared_ptr<const MatchObjectDefinition> objectDef, std::int32_t rewardCount,
                                    std::function<void()> hideAction, std::optional<std::string> rarityOverride)
      : ModalDialogDefinition(kTemplate),
        ObjectDef(std::move(objectDef)),
        RewardCount(rewardCount),
        HideAction(std::move(hideAction)),
        RarityOverride(std::move(rarityOverride)) {}

  std::shared_ptr<const MatchObjectDefinition> ObjectDef;
  std::int32_t RewardCount = 0;
  std::function<void()> HideAction;
  std::optional<std::string> RarityOverride;
};

// "You earned" the object: its name (plural from two), its count from two and its icon. Hiding
// runs the definition's hide action first.
class Modal_EventRewardDialog : public UGUI_ModalDialog {
 public:
  platform::Handle<platform::TextLabel> RewardNameText;
  platform::Handle<platform::TextLabel> RewardAmountText;
  platform::Handle<platform::GameObject> RewardAmountContainer;
  platform::Handle<Component_UGUI_DrawnObjectIcon> RewardImage;

  void InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) override;
  void Hide() override;

 private:
  std::shared_ptr<Modal_EventRewardDefinition> mDefinition;
};

// The reward with its rarity as the title and the rarity's look.
class Modal_EventRewardRarityDialog : public UGUI_ModalDialog {
 public:
  platform::Handle<platform::TextLabel> TitleText;
  platform::Handle<platform::TextLabel> RewardNameText;
  platform::Handle<platform::TextLabel> RewardAmountText;
  platform::Handle<platform::GameObject> RewardAmountContainer;
  platform::Handle<Component_UGUI_DrawnObjectIcon> RewardImage;
  platform::Handle<StateSwitch> RaritySwitch;

  void InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) override;
  void Hide() override;

  // The switch state of a rarity text, compared with the current language's rarity names; an
  // unknown text logs an error and answers "Common".
  static std::string RarityState(const std::string& rarityText);

 private:
  std::shared_ptr<Modal_EventRewardRarityDefinition> mDefinition;
};

// The templates of both reward dialogs.
void RegisterEventRewardDialogTemplates(platform::Engine& engine);

}  // namespace ashvale
