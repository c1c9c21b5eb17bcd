#pragma once

#include <memory>

#include "features/royal_pass/ui/RoyalPassIconWidgets.h"
#include "features/royal_pass/ui/RoyalPassUIServices.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/ui/TextLabel.h"
#include "ui/dialogs/UGUI_ModalDialog.h"

namespace platform {
class Engine;
}

namespace ashvale {

// The active quest's information, or its finish for gems with the price: a finish without the gems
// leaves the dialog open and offers gems.
class Component_UGUI_ModalSeasonQuest final : public UGUI_ModalDialog {
 public:
  static constexpr const char* kTemplateName = "ModalSeasonQuest";

  RoyalPassUI UI;
  platform::Handle<RoyalPassQuestIconToggler> QuestIcon;
  platform::Handle<platform::TextLabel> LabelName, LabelBody;
  platform::Handle<platform::GameObject> ButtonOkay;
  platform::Handle<platform::TextLabel> LabelFinishNowCost;
  platform::Handle<platform::GameObject> ButtonFinishNow;

  void InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) override;
  void OnCloseClicked();
  void OnFinishNowClicked();

  static void RegisterTemplate(platform::Engine& engine, const RoyalPassUI& ui);
};

// The season's introduction with its teaser art; seen once per season (marked before anything else).
// Without a usable teaser it closes itself at once. Go unlocks the feature or names the dragon power
// it needs, else opens the royal pass screen.
class Component_UGUI_ModalSeasonIntro final : public UGUI_ModalDialog {
 public:
  static constexpr const char* kTemplateName = "ModalSeasonIntro";

  RoyalPassUI UI;
  platform::Handle<platform::GameObject> ContainerTeaserImage;

  void InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) override;
  void Show() override;
  void OnCloseClicked();
  void OnGoClicked();

  static void RegisterTemplate(platform::Engine& engine, const RoyalPassUI& ui);

 private:
  bool _closeAtOnce = false;
};

}  // namespace ashvale
