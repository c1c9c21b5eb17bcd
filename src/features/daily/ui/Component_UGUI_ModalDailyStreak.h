#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/ui/TextLabel.h"
#include "ui/dialogs/ModalDialogDefinition.h"
#include "ui/dialogs/UGUI_ModalDialog.h"

namespace platform {
class Animator;
class CanvasGroup;
class Engine;
}  // namespace platform

namespace ashvale {

class DailyStreakProgressView;
class DailyStreakRewardViewCalendar;
class StateSwitch;

// The streak's calendar: the days of the active milestone, the progress over the group, the
// sub-header (first day, streak or countdown) and an intro page the help button flips to. Hiding it
// runs its confirm callback, where a ready day is collected; it hides itself when the streak expires.
class Component_UGUI_ModalDailyStreak final : public UGUI_ModalDialog {
 public:
  static constexpr const char* kTemplateName = "ModalDailyStreak";

  class ModalDefinition final : public ModalDialogDefinition {
   public:
    ModalDefinition(bool showIntro, bool showCelebration)
        : ModalDialogDefinition(kTemplateName), showIntro(showIntro), showCelebration(showCelebration) {}
    bool showIntro = false;
    bool showCelebration = false;
  };

  Component_UGUI_ModalDailyStreak() : UGUI_ModalDialog(platform::Ticks::Update) {}

  platform::Handle<platform::TextLabel> SubHeader;
  platform::Handle<platform::TextLabel> OkayBtnText;
  platform::Handle<platform::Animator> OkayButtonAnimator;
  std::vector<platform::Handle<DailyStreakRewardViewCalendar>> CalendarViews;
  platform::Handle<DailyStreakProgressView> ProgressView;
  platform::Handle<ashvale::StateSwitch> StateSwitch;
  platform::Handle<platform::GameObject> goIntro;
  platform::Handle<platform::CanvasGroup> cgIntro;
  platform::Handle<platform::GameObject> goCalendar;
  platform::Handle<platform::CanvasGroup> cgCalendar;
  platform::Handle<platform::GameObject> goMonthCompleteCelebration;
  platform::Handle<platform::TextLabel> InfoPanelDayLabel;

  void InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) override;
  void Hide() override;
  void Render();
  void RenderSubheader(bool canCollect, std::int32_t progress);
  void RenderDays();
  std::int32_t GetProgress();
  void IntroRender();
  void IntroToggle();
  void PlayNewMilestoneStartedTween();
  void KillTweens();
  void BTN_Okay();
  void BTN_Help();
  void OnDailyStreakStateChange();

  bool IntroOn() const { return _introOn; }
  static void RegisterTemplate(platform::Engine& engine);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  std::shared_ptr<ModalDefinition> _modalDef;
  std::int64_t _lastUpdate = 0;
  bool _introOn = false;
  int tweenIntro = 0;
  int tweenCalendar = 0;
  int m_listener = 0;
};

}  // namespace ashvale
