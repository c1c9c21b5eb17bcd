#pragma once

#include <functional>
#include <memory>

#include "platform/engine/Object.h"
#include "platform/ui/TextLabel.h"
#include "ui/dialogs/ModalDialogDefinition.h"
#include "ui/dialogs/UGUI_ModalDialog.h"

namespace platform {
class Engine;
}

namespace ashvale {

class Component_UGUI_DrawnObjectIcon;
class DailyStreakProgressView;

// The question after a missed day: keep the streak for gems or lose it. The active day's reward,
// the streak and the milestone's big reward with the days left are shown; the back button does not
// close it.
class Component_UGUI_ModalDailyStreakLost final : public UGUI_ModalDialog {
 public:
  static constexpr const char* kTemplateName = "ModalDailyStreakLost";

  class ModalDefinition final : public ModalDialogDefinition {
   public:
    ModalDefinition(std::function<void()> loseIt, std::function<void()> keepIt)
        : ModalDialogDefinition(kTemplateName), onLoseItCB(std::move(loseIt)), onKeepItCB(std::move(keepIt)) {
      CloseWithBackButton = false;
    }
    std::function<void()> onLoseItCB;
    std::function<void()> onKeepItCB;
  };

  platform::Handle<platform::TextLabel> HeaderText;
  platform::Handle<Component_UGUI_DrawnObjectIcon> RewardImage;
  platform::Handle<platform::TextLabel> RewardCount;
  platform::Handle<platform::TextLabel> Description;
  platform::Handle<platform::TextLabel> BtnGemCost;
  platform::Handle<DailyStreakProgressView> ProgressView;

  void InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) override;
  void Render();
  void BTN_LoseIt();
  void BTN_Keep();

  static void RegisterTemplate(platform::Engine& engine);

 private:
  std::shared_ptr<ModalDefinition> _modalDef;
};

// The question to keep a streak by watching an advert (the missed-day flow does not open it).
class Component_UGUI_ModalDailyStreakW2E final : public UGUI_ModalDialog {
 public:
  static constexpr const char* kTemplateName = "ModalDailyStreakW2E";

  class ModalDefinition final : public ModalDialogDefinition {
   public:
    ModalDefinition(std::function<void()> loseIt, std::function<void()> watch)
        : ModalDialogDefinition(kTemplateName), onLoseItCB(std::move(loseIt)), onWatchCB(std::move(watch)) {}
    std::function<void()> onLoseItCB;
    std::function<void()> onWatchCB;
  };

  void InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) override;
  void Render() {}
  void BTN_LoseIt();
  void BTN_WatchToKeep();

  static void RegisterTemplate(platform::Engine& engine);

 private:
  std::shared_ptr<ModalDefinition> _modalDef;
};

}  // namespace ashvale
