#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/TextLabel.h"
#include "ui/dialogs/ModalDialogDefinition.h"
#include "ui/dialogs/UGUI_ModalDialog.h"

namespace platform {
class Engine;
}

namespace ashvale {

class Component_UGUI_DrawnObjectIcon;
class DailyQuestManager;
class DragonAttributeViewSet;
class MatchObjectDefinition;

// The daily quest's dialog: what Vavu asks for and how much of it was handed over, the rucksack she
// pays, the bonus chance, the player's help count, and either the time left or the collect button.
// Filled once when it opens; its buttons call the quest and hide the dialog.
class Modal_DailyQuest_UGUI final : public UGUI_ModalDialog {
 public:
  static constexpr const char* k_templateName = "ModalDailyQuest_UGUI";

  // What the dialog asks of the game: the quest, object definitions by template name, localised
  // texts and the time formatter.
  struct Services {
    std::function<DailyQuestManager*()> manager;
    std::function<std::shared_ptr<MatchObjectDefinition>(const std::string& templateName)> findDefinition;
    std::function<std::string(const std::string& term)> localise;
    std::function<std::string(std::int64_t seconds)> formatTime;
  };

  Modal_DailyQuest_UGUI() = default;

  platform::Handle<platform::TextLabel> _questTextLabel;
  platform::Handle<platform::TextLabel> _requestedItemNameLabel;
  platform::Handle<platform::TextLabel> _requestedItemLevelLabel;
  platform::Handle<Component_UGUI_DrawnObjectIcon> _requestedItemIcon;
  platform::Handle<platform::TextLabel> _requestedItemCountLabel;
  platform::Handle<platform::TextLabel> _requestedItemProgressLabel;
  platform::Handle<platform::Image> _requestedItemProgressBarImage;
  platform::Handle<platform::GameObject> _giveNowButton;
  platform::Handle<platform::TextLabel> _rewardItemNameLabel;
  platform::Handle<platform::TextLabel> _rewardItemLevelLabel;
  platform::Handle<Component_UGUI_DrawnObjectIcon> _rewardItemIcon;
  platform::Handle<platform::TextLabel> _rewardItemCountLabel;
  platform::Handle<platform::TextLabel> _bonusChanceLabel;
  platform::Handle<platform::TextLabel> _vavuHelpCountLabel;
  platform::Handle<platform::GameObject> _timeRemainingContainer;
  platform::Handle<platform::TextLabel> _timeRemainingLabel;
  platform::Handle<platform::GameObject> _collectRewardButton;
  // The dragon attributes of the requested and of the reward object; either may be absent.
  platform::Handle<DragonAttributeViewSet> _requestItemDragonAttributes;
  platform::Handle<DragonAttributeViewSet> _rewardItemDragonAttributes;

  void InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) override;
  void SetProgressLabel();
  void OnGiveNow();
  void OnCollectReward();

  // The services of the game context in use (ContextSlot); set by the daily quest when it installs.
  static void InstallServices(Services services);
  static void RegisterTemplate(platform::Engine& engine);

 private:
  DailyQuestManager* Manager() const;
  std::string Text(const std::string& term) const;
};

}  // namespace ashvale
