/*
 * Draws the daily streak as two pages, an intro and a seven-slot calendar, and redraws whenever
 * the streak manager reports a change. The manager owns the streak; the dialog looks it up on each
 * call and does nothing much without one. Render is the central step: it refreshes days, progress,
 * button and subheader, settles the visible page and may start the entrance of a new milestone.
 * Update only keeps the countdown fresh between renders. Closing runs the definition's confirm
 * callback, and _introOn decides which page counts as current.
 */
#include "features/daily/ui/Component_UGUI_ModalDailyStreak.h"

#include <string>

#include "assets/audio/AudioManager.h"
#include "core/QVDate.h"
#include "features/daily/DailyStreakManager.h"
#include "features/daily/ui/DailyStreakRewardViews.h"
#include "features/daily/ui/DailyStreakUI.h"
#include "game/widgets/Component_UGUI_DrawnObjectIcon.h"
#include "game/widgets/TemplatePieces.h"
#include "net/UiAnalytics.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Transform.h"
#include "platform/tween/Tweening.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "ui/localisation/ScriptLocalization.h"
#include "ui/widgets/StateSwitch.h"

namespace ashvale {
namespace {

using template_pieces::Bound;
using template_pieces::EngineButton;
using template_pieces::EngineChild;
using template_pieces::EngineStateSwitch;
using State = DailyStreakManager::State;

// The template makes this many day slots, and RenderDays fills no more days than there are slots.
constexpr int kCalendarSlots = 7;
constexpr int kMilestoneSlots = 4;
// Shared by the page change and the fade of each calendar slot.
constexpr float kPageFadeSeconds = 0.2f;

// Like the two helpers below, it skips a handle whose target is gone, so callers need not check
// their widgets.
void SetShown(const platform::Handle<platform::GameObject>& object, bool shown) {
  if (platform::GameObject* o = object.Get()) o->SetActive(shown);
}

void SetAlpha(const platform::Handle<platform::CanvasGroup>& group, float alpha) {
  if (platform::CanvasGroup* g = group.Get()) g->SetAlpha(alpha);
}

void SetText(const platform::Handle<platform::TextLabel>& label, const std::string& text) {
  if (platform::TextLabel* l = label.Get()) l->SetText(text);
}

// Starts at the group's current alpha, so it does not jump. A missing group has nothing to fade:
// the completion runs at once, so that steps depending on it still happen, and the result is 0,
// which KillTweens reads as no tween.
int FadeTo(const platform::Handle<platform::CanvasGroup>& group, float to, std::function<void()> done = nullptr) {
  platform::CanvasGroup* g = group.Get();
  if (!g) {
    if (done) done();
    return 0;
  }
  // The callback holds a handle and not the raw pointer, because the group may be destroyed while
  // the tween runs.
  const platform::Handle<platform::CanvasGroup> target = group;
  return platform::Tweening::Value(
      g->gameObject(), g->alpha(), to, kPageFadeSeconds, platform::Ease::InCubic,
      [target](float alpha) {
        if (platform::CanvasGroup* c = target.Get()) c->SetAlpha(alpha);
      },
      std::move(done));
}

}  // namespace

void Component_UGUI_ModalDailyStreak::InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) {
  // Set ahead of the base call and of Render, which reads both values. A definition of another
  // type gives null, which means no intro and no celebration.
  _modalDef = std::dynamic_pointer_cast<ModalDefinition>(definition);
  _introOn = _modalDef && _modalDef->showIntro;
  UGUI_ModalDialog::InitFromDefinition(definition);
  Render();
}

void Component_UGUI_ModalDailyStreak::OnEnable() {
  DailyStreakManager* manager = DailyStreakUI::Manager();
  if (!manager) return;
  // An earlier registration is dropped first, so enabling twice still leaves one listener and one
  // Render per change. An id of 0 stands for no listener.
  if (m_listener != 0) manager->OnDailyStreakStateChange.Remove(m_listener);
  // The listener lives in the manager and could outlast the dialog, so it goes through a handle
  // and does nothing once the dialog is gone.
  const platform::Handle<Component_UGUI_ModalDailyStreak> self(this);
  m_listener = manager->OnDailyStreakStateChange.Add([self] {
    if (Component_UGUI_ModalDailyStreak* dialog = self.Get()) dialog->OnDailyStreakStateChange();
  });
}

void Component_UGUI_ModalDailyStreak::OnDisable() {
  if (DailyStreakManager* manager = DailyStreakUI::Manager(); manager && m_listener != 0)
    manager->OnDailyStreakStateChange.Remove(m_listener);
  // Cleared even when the manager is gone, so a later OnEnable does not try to remove an old id.
  m_listener = 0;
}

void Component_UGUI_ModalDailyStreak::OnDailyStreakStateChange() {
  DailyStreakManager* manager = DailyStreakUI::Manager();
  if (!manager) return;
  // An expired streak has nothing left to draw, so the dialog closes instead of rendering. Hide
  // also runs the confirm callback.
  if (manager->CurrentState() == State::Expired) {
    if (IsShowing()) Hide();
    return;
  }
  Render();
}

void Component_UGUI_ModalDailyStreak::Hide() {
  // Once per closing: the queue may hide a dialog that already hid itself.
  const bool wasShowing = IsShowing();
  // The base closes the dialog before the callback runs, so a callback that calls Hide again finds
  // it no longer showing and stops at the next line.
  UGUI_ModalDialog::Hide();
  if (!wasShowing) return;
  const std::shared_ptr<ModalDialogDefinition>& definition = Definition();
  if (definition && definition->ConfirmCallback) {
    // A copy is called, so the function stays alive even if the callback replaces or releases the
    // definition that holds it.
    const std::function<void()> confirm = definition->ConfirmCallback;
    confirm();
  }
}

// Counts achieved days over the whole active group and not just the active milestone: a finished
// milestone of 7 days plus 2 days of the next gives 9. Days without a save entry count as not
// achieved, and without a manager or group the result is 0.
std::int32_t Component_UGUI_ModalDailyStreak::GetProgress() {
  DailyStreakManager* manager = DailyStreakUI::Manager();
  const auto* group = manager ? manager->GetActiveMilestoneGroup() : nullptr;
  std::int32_t achieved = 0;
  if (!group) return achieved;
  for (const auto& milestone : *group)
    for (const auto& day : milestone->Days)
      if (const SaveData_DailyStreak_Day* entry = manager->DaySaveState(*day); entry && entry->IsAchieved) ++achieved;
  return achieved;
}

// Fills the slots with the active milestone's days, numbered from 1 within that milestone: Days[0]
// goes to the first slot as day 1. Slots beyond the last day are left untouched.
void Component_UGUI_ModalDailyStreak::RenderDays() {
  DailyStreakManager* manager = DailyStreakUI::Manager();
  DailyStreakManager::DailyStreakMilestone* milestone = manager ? manager->GetActiveMilestone() : nullptr;
  if (!milestone) return;
  // Only as many days as there are slots.
  for (std::size_t i = 0; i < milestone->Days.size() && i < CalendarViews.size(); ++i)
    if (DailyStreakRewardViewCalendar* view = CalendarViews[i].Get())
      view->Setup(milestone->Days[i], static_cast<int>(i) + 1);
}

// Can be called again at any time, since it derives everything from the manager's present state.
// Without a manager the dialog keeps what it last showed.
void Component_UGUI_ModalDailyStreak::Render() {
  DailyStreakManager* manager = DailyStreakUI::Manager();
  if (!manager) return;
  const std::int32_t progress = GetProgress();
  RenderDays();
  if (DailyStreakProgressView* view = ProgressView.Get()) view->Render();
  const bool ready = manager->CurrentState() == State::ReadyToCollect;
  SetText(OkayBtnText, ScriptLocalization::Get(ready ? "Script/Button_Claim" : "Script/Button_Okay"));
  // The button is animated only while there is a reward to claim.
  if (platform::Animator* animator = OkayButtonAnimator.Get()) animator->SetEnabled(ready);
  SetShown(goMonthCompleteCelebration, _modalDef && _modalDef->showCelebration);
  RenderSubheader(ready, progress);
  IntroRender();
  if (manager->SaveData && !manager->SaveData->HasSeenNewMilestone) {
    // Marked before the animation starts, so that a Render caused by a further state change does
    // not start it again.
    manager->MarkNewMilestoneAnimationSeen();
    PlayNewMilestoneStartedTween();
  }
}

// Three texts are possible: the remaining time while nothing can be collected, a first-day text
// when collecting with no achieved day, and otherwise the global streak number. The progress
// argument matters only when collecting is possible.
void Component_UGUI_ModalDailyStreak::RenderSubheader(bool canCollect, std::int32_t progress) {
  DailyStreakManager* manager = DailyStreakUI::Manager();
  if (!manager) return;
  if (!canCollect)
    SetText(SubHeader, DailyStreakUI::Text("Dialogs/DailyStreak_Subheader_03", {manager->GetSecondsRemainingDisplayString()}));
  else if (progress == 0)
    SetText(SubHeader, ScriptLocalization::Get("Dialogs/DailyStreak_Subheader_01"));
  else
    SetText(SubHeader, DailyStreakUI::Text("Dialogs/DailyStreak_Subheader_02", {std::to_string(manager->GetGlobalStreak())}));
}

void Component_UGUI_ModalDailyStreak::Update() {
  DailyStreakManager* manager = DailyStreakUI::Manager();
  if (!manager) return;
  const std::int64_t now = QVDate::CurrentUnixTimeInS_Synced();
  // Limits the countdown to one refresh per second of synced time: frames that still read the same
  // second return here. In the collect state the subheader has no countdown, so it is left alone.
  if (now <= _lastUpdate || manager->CurrentState() == State::ReadyToCollect) return;
  _lastUpdate = now;
  // The 0 has no effect, because the countdown text does not use the progress.
  RenderSubheader(false, 0);
}

// Puts both pages straight into their settled look for _introOn, with no fade. Render uses it for
// the first display, and IntroToggle uses it before and after its fades.
void Component_UGUI_ModalDailyStreak::IntroRender() {
  SetAlpha(cgIntro, _introOn ? 1.0f : 0.0f);
  SetAlpha(cgCalendar, _introOn ? 0.0f : 1.0f);
  if (ashvale::StateSwitch* states = StateSwitch.Get()) states->SetState(_introOn ? "Intro" : "Calendar");
  SetText(InfoPanelDayLabel, DailyStreakUI::Text("Dialogs/DailyStreak_Calendar_Day", {"1"}));
}

void Component_UGUI_ModalDailyStreak::IntroToggle() {
  AudioManager::Play(SoundBundleId::SFX_Bundle_PageFlipSound, SoundBundleMode::Random);
  // The order matters: running fades are stopped, the page that was current is settled at full
  // alpha, and only then does the flag flip. A second tap in the middle of a fade therefore starts
  // from 1 and 0 and not from values in between.
  KillTweens();
  IntroRender();
  _introOn = !_introOn;
  // The new page's object is switched on before its fade starts, while the old page's object is
  // switched off at once.
  SetShown(goIntro, _introOn);
  SetShown(goCalendar, !_introOn);
  tweenIntro = FadeTo(cgIntro, _introOn ? 1.0f : 0.0f);
  const platform::Handle<Component_UGUI_ModalDailyStreak> self(this);
  // Both fades last 0.2 s, so one completion is enough to settle the pages and move the state
  // switch to the new page.
  tweenCalendar = FadeTo(cgCalendar, _introOn ? 0.0f : 1.0f, [self] {
    if (Component_UGUI_ModalDailyStreak* dialog = self.Get()) dialog->IntroRender();
  });
}

// Lets the day slots appear one after another. It is skipped while the intro is the current page,
// because the calendar is then not visible.
void Component_UGUI_ModalDailyStreak::PlayNewMilestoneStartedTween() {
  if (_introOn) return;
  KillTweens();
  // Slot delays grow by 0.1 s: with seven slots the first starts after 0.3 s and the last after
  // 0.9 s. A missing view is passed over before the increase, so it leaves no pause in the row.
  float delay = 0.3f;
  for (const auto& handle : CalendarViews) {
    DailyStreakRewardViewCalendar* view = handle.Get();
    if (!view) continue;
    platform::GameObject& slot = view->gameObject();
    const platform::Handle<platform::CanvasGroup> group = view->CanvasGroup;
    // Each slot is made transparent and half size right away; otherwise it would stay visible
    // during its delay and then vanish at the start of its entrance.
    if (platform::CanvasGroup* g = group.Get()) g->SetAlpha(0.0f);
    slot.transform().SetLocalScale({0.5f, 0.5f, 0.5f});
    const platform::Handle<platform::GameObject> target(&slot);
    // Both start after the slot's delay: the fade eases in and out, the scale overshoots.
    platform::Tweening::Value(slot, 0.0f, 1.0f, delay, platform::Ease::Linear, [](float) {}, [target, group] {
      // The delay is a tween with an empty step function, and the work is done in its completion.
      // The slot is checked again there, since it may have been destroyed during the wait.
      platform::GameObject* object = target.Get();
      if (!object) return;
      if (group.Get()) FadeTo(group, 1.0f);
      platform::Tweening::Scale(*object, {1.0f, 1.0f, 1.0f}, 0.5f, platform::Ease::OutBack);
    });
    delay += 0.1f;
  }
}

// Stops the two page fades only; the slot entrances keep no ids here. The ids return to 0 so that
// a finished or cancelled tween is not cancelled again.
void Component_UGUI_ModalDailyStreak::KillTweens() {
  if (tweenIntro != 0) platform::Tweening::Cancel(tweenIntro);
  if (tweenCalendar != 0) platform::Tweening::Cancel(tweenCalendar);
  tweenIntro = tweenCalendar = 0;
}

void Component_UGUI_ModalDailyStreak::BTN_Okay() {
  DailyStreakManager* manager = DailyStreakUI::Manager();
  // Read before Hide, because the confirm callback may change the state and the event must name
  // what the button offered when it was tapped. The method collects nothing itself; what follows
  // is up to that callback.
  const bool ready = manager && manager->CurrentState() == State::ReadyToCollect;
  UiAnalytics::SendUIEvent("DailyStreak", ready ? "Claim" : "Okay");
  Hide();
}

// Works in both directions: from the calendar it opens the intro, and from the intro it goes back.
void Component_UGUI_ModalDailyStreak::BTN_Help() {
  UiAnalytics::SendUIEvent("DailyStreak", "Help");
  IntroToggle();
}

void Component_UGUI_ModalDailyStreak::RegisterTemplate(platform::Engine& engine) {
  if (engine.HasTemplate(kTemplateName)) return;
  engine.RegisterTemplate(kTemplateName, [](platform::GameObject& root) {
    root.AddComponent<platform::RectTransform>()->SetSizeDelta({900.0f, 1100.0f});
    auto* dialog = root.AddComponent<Component_UGUI_ModalDailyStreak>();
    EngineChild(root, "Header", 0.0f, 480.0f, 700.0f, 70.0f)
        .AddComponent<platform::TextLabel>()
        ->SetText(ScriptLocalization::Get("Dialogs/DailyStreak_Header"));
    dialog->SubHeader = EngineChild(root, "SubHeader", 0.0f, 400.0f, 760.0f, 60.0f).AddComponent<platform::TextLabel>();
    // The names must match those IntroRender passes to SetState.
    dialog->StateSwitch = EngineStateSwitch(root, "PageStates", {"Intro", "Calendar"});

    platform::GameObject& intro = EngineChild(root, "Intro", 0.0f, 0.0f, 860.0f, 700.0f);
    dialog->goIntro = &intro;
    dialog->cgIntro = intro.AddComponent<platform::CanvasGroup>();
    EngineChild(intro, "IntroText1", 0.0f, 150.0f, 760.0f, 120.0f)
        .AddComponent<platform::TextLabel>()
        ->SetText(ScriptLocalization::Get("Dialogs/DailyStreak_Info1"));
    EngineChild(intro, "IntroText2", 0.0f, -50.0f, 760.0f, 120.0f)
        .AddComponent<platform::TextLabel>()
        ->SetText(ScriptLocalization::Get("Dialogs/DailyStreak_Info2"));
    dialog->InfoPanelDayLabel = EngineChild(intro, "InfoPanelDayLabel", 0.0f, -220.0f, 300.0f, 50.0f).AddComponent<platform::TextLabel>();

    platform::GameObject& calendar = EngineChild(root, "Calendar", 0.0f, 0.0f, 860.0f, 700.0f);
    dialog->goCalendar = &calendar;
    dialog->cgCalendar = calendar.AddComponent<platform::CanvasGroup>();
    for (int i = 0; i < kCalendarSlots; ++i) {
      const std::string name = "Day_" + std::to_string(i + 1);
      // Four days in the first row, three in the second.
      const float x = i < 4 ? -300.0f + 200.0f * static_cast<float>(i) : -200.0f + 200.0f * static_cast<float>(i - 4);
      const float y = i < 4 ? 170.0f : -90.0f;
      platform::GameObject& slot = EngineChild(calendar, name.c_str(), x, y, 180.0f, 240.0f);
      auto* view = slot.AddComponent<DailyStreakRewardViewCalendar>();
      view->CanvasGroup = slot.AddComponent<platform::CanvasGroup>();
      view->StateSwitch = EngineStateSwitch(slot, "DayStates", {"today", "claimed", "tomorrow", "hidden"});
      view->FrameStateSwitch = EngineStateSwitch(slot, "FrameStates", {"today", "claimed", "unclaimed"});
      platform::GameObject& rays = EngineChild(slot, "Rays", 0.0f, 10.0f, 160.0f, 160.0f);
      rays.AddComponent<platform::Image>();
      view->Rays = &rays;
      // The view takes lists of icons, quantities and day labels; this template gives each list
      // one entry.
      view->ItemIcons.push_back(EngineChild(slot, "ItemIcon", 0.0f, 10.0f, 140.0f, 140.0f).AddComponent<Component_UGUI_DrawnObjectIcon>());
      view->QuantityLabels.push_back(EngineChild(slot, "Quantity", 50.0f, -60.0f, 80.0f, 40.0f).AddComponent<platform::TextLabel>());
      view->DayLabels.push_back(EngineChild(slot, "DayLabel", 0.0f, 100.0f, 170.0f, 40.0f).AddComponent<platform::TextLabel>());
      view->NameLabel = EngineChild(slot, "NameLabel", 0.0f, -100.0f, 170.0f, 40.0f).AddComponent<platform::TextLabel>();
      platform::GameObject& badge = EngineChild(slot, "UniqueBadge", -60.0f, 80.0f, 50.0f, 50.0f);
      badge.SetActive(false);
      view->IsUniqueBadge = &badge;
      platform::GameObject& pedestal = EngineChild(slot, "Pedestal", 0.0f, -40.0f, 140.0f, 40.0f);
      pedestal.SetActive(false);
      view->Pedestal = &pedestal;
      // The order of adding is the order of the days, since RenderDays pairs views and days by
      // index.
      dialog->CalendarViews.push_back(view);
    }
    platform::GameObject& progress = EngineChild(calendar, "Progress", 0.0f, -290.0f, 800.0f, 100.0f);
    auto* progressView = progress.AddComponent<DailyStreakProgressView>();
    for (int i = 0; i < kMilestoneSlots; ++i) {
      const std::string name = "Milestone_" + std::to_string(i + 1);
      const float x = -300.0f + 200.0f * static_cast<float>(i);
      platform::GameObject& slot = EngineChild(progress, name.c_str(), x, 0.0f, 180.0f, 90.0f);
      auto* milestone = slot.AddComponent<DailyStreakMilestoneView>();
      milestone->StateSwitch = EngineStateSwitch(slot, "MilestoneStates", {"complete", "active", "locked"});
      milestone->Icon = EngineChild(slot, "Icon", 60.0f, 0.0f, 70.0f, 70.0f).AddComponent<Component_UGUI_DrawnObjectIcon>();
      progressView->MilestoneViews.push_back(milestone);
      const std::string bar = "Bar_" + std::to_string(i + 1);
      // Bars and milestone views are added in the same pass, so index i in one list belongs to
      // index i in the other.
      progressView->ProgressBars.push_back(EngineChild(slot, bar.c_str(), -20.0f, 0.0f, 120.0f, 20.0f).AddComponent<platform::Slider>());
    }
    dialog->ProgressView = progressView;

    platform::GameObject& celebration = EngineChild(root, "MonthCompleteCelebration", 0.0f, 0.0f, 900.0f, 1100.0f);
    // Hidden until Render finds showCelebration in the definition.
    celebration.SetActive(false);
    dialog->goMonthCompleteCelebration = &celebration;

    platform::GameObject& okay =
        EngineButton(root, "OkayButton", 0.0f, -440.0f, 280.0f, 110.0f, Bound<&Component_UGUI_ModalDailyStreak::BTN_Okay>(dialog));
    dialog->OkayButtonAnimator = okay.AddComponent<platform::Animator>();
    // Left without text here; Render writes Claim or Okay depending on the state.
    dialog->OkayBtnText = EngineChild(okay, "Label", 0.0f, 0.0f, 260.0f, 70.0f).AddComponent<platform::TextLabel>();
    platform::GameObject& help =
        EngineButton(root, "HelpButton", 380.0f, 480.0f, 90.0f, 90.0f, Bound<&Component_UGUI_ModalDailyStreak::BTN_Help>(dialog));
    EngineChild(help, "Label", 0.0f, 0.0f, 80.0f, 80.0f).AddComponent<platform::TextLabel>()->SetText("?");
  });
}

}  // namespace ashvale
