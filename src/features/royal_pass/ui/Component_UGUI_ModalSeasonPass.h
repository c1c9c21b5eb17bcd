#pragma once

#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/TextLabel.h"
#include "ui/dialogs/ModalDialogDefinition.h"
#include "ui/dialogs/UGUI_ModalDialog.h"

namespace platform {
class Engine;
class ScrollRect;
}  // namespace platform

namespace ashvale {

// The older season pass dialog: how it should open (played back to front, with the chains
// breaking, scrolled to the active quest). The game opens the royal pass screen instead.
class ModalSeasonPassDefinition final : public ModalDialogDefinition {
 public:
  static constexpr const char* kTemplateName = "ModalSeasonPass";
  ModalSeasonPassDefinition(bool playBackToFrontAnimation, bool breakChains)
      : ModalDialogDefinition(kTemplateName),
        PlayBackToFrontAnimation(playBackToFrontAnimation),
        BreakChains(breakChains) {}
  bool PlayBackToFrontAnimation = false;
  bool BreakChains = false;
  bool StartFromCurrentQuest = true;
};

// The older season pass dialog's layout: its references are set by its template and it does nothing
// beyond showing and hiding as every dialog does.
class Component_UGUI_ModalSeasonPass final : public UGUI_ModalDialog {
 public:
  static constexpr const char* kTemplateName = ModalSeasonPassDefinition::kTemplateName;

  platform::Handle<platform::GameObject> MainContainer, ButtonActivateNow, GoldPassActivated, LockIcon,
      ContainerSeasonArt;
  platform::Handle<platform::ScrollRect> ScrollView;
  platform::Handle<platform::GameObject> RewardContainer, RewardItem;
  platform::Handle<platform::TextLabel> LabelSeasonName, LabelSeasonEndTimer;
  platform::Handle<platform::GameObject> ProgressBar;
  platform::Handle<platform::Image> SliderFill;
  platform::Handle<platform::GameObject> ContainerQuestProgress, ContainerFinishNow;
  platform::Handle<platform::TextLabel> LabelFinishNowPrice;
  platform::Handle<platform::GameObject> ParentCanvas, RightBar, BuffLayoutGroup;
  platform::Handle<platform::GameObject> BuffSpeedGold;
  platform::Handle<platform::TextLabel> BuffSpeedLabel;
  platform::Handle<platform::GameObject> BuffCompassGold;
  platform::Handle<platform::TextLabel> BuffCompassLabel;
  platform::Handle<platform::GameObject> BuffStorageGold;
  platform::Handle<platform::TextLabel> BuffStorageLabel;
  platform::Color BoostLabelGoldColor{1.0f, 0.8f, 0.2f, 1.0f};
  platform::Color BoostLabelFreeColor{1.0f, 1.0f, 1.0f, 1.0f};

  void OnCloseClicked() { Hide(); }

  static void RegisterTemplate(platform::Engine& engine);
};

// A scene marker of the season's end screens; it carries nothing and does nothing.
class Component_UGUI_SeasonEndPopupCloser final : public platform::Component {
 public:
  Component_UGUI_SeasonEndPopupCloser() : platform::Component(platform::Ticks::None) {}
};

}  // namespace ashvale
