/*
 * Draws a mission's mastery points as a row of scrolls, one per threshold, or as a single slider
 * once the mission is mastered, and shows the badge count in a separate widget. Init reads the
 * thresholds and picks the look, so it has to run before SetProgress, which jumps to a score, or
 * TweenProgress, which animates to it from what is on screen. Both turn points into a number of
 * thresholds reached plus a fill fraction. Widgets are held through handles, since a tween may
 * outlive them.
 */
#include "features/dragon_missions/ui/ModalDragonMissions_MasteryMeter.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "features/dragon_missions/DragonMissionsBeacon.h"
#include "features/dragon_missions/DragonMissionsManager.h"
#include "features/dragon_missions/ui/MeterPieces.h"
#include "platform/engine/Engine.h"
#include "platform/tween/Tweening.h"
#include "platform/ui/RectTransform.h"
#include "ui/widgets/StateSwitch.h"
#include "ui/widgets/UIUtils.h"

namespace ashvale {
namespace {

using ScrollState = ModalDragonMissions_MasteryMeterScroll::ScrollState;
using Listener = SystemEventManager<SystemEventType>::SystemEventListener;

using meter_pieces::Part;
using meter_pieces::Picture;

// Asks the services on each call rather than caching the manager. A missing callback and a
// callback that yields nothing both give null, so callers have one case to test.
DragonMissionsManager* Manager() {
  const auto& services = DragonMissionsBeacon::Services();
  return services.manager ? services.manager() : nullptr;
}

}  // namespace

// --- Scroll

const char* ModalDragonMissions_MasteryMeterScroll::StateName(ScrollState state) {
  // The names have to match the StateContainer names in RegisterTemplate, because RenderState
  // hands them to the switch.
  return state == ScrollState::Complete ? "Complete" : "InProgress";
}

void ModalDragonMissions_MasteryMeterScroll::RegisterTemplate(platform::Engine& engine) {
  // Makes a second registration a no-op; the meter calls this each time, ahead of its own check.
  if (engine.HasTemplate(k_templateName)) return;
  engine.RegisterTemplate(k_templateName, [](platform::GameObject& root) {
    root.AddComponent<platform::RectTransform>()->SetSizeDelta({120.0f, 40.0f});
    auto* scroll = root.AddComponent<ModalDragonMissions_MasteryMeterScroll>();
    platform::Image& complete =
        Picture(root, "CompleteLook", {0.0f, 0.0f}, {120.0f, 40.0f}, "DM_MasteryScroll_Complete");
    platform::Image& open = Picture(root, "InProgressLook", {0.0f, 0.0f}, {120.0f, 40.0f}, "DM_MasteryScroll_Empty");
    // The fill hangs under the in-progress look, so switching to Complete hides it together with
    // its parent.
    platform::Image& fill =
        Picture(open.gameObject(), "ScrollProgress", {0.0f, 0.0f}, {116.0f, 36.0f}, "DM_MasteryScroll_Fill");
    fill.SetType(platform::Image::Type::Filled);
    fill.SetFillAmount(0.0f);
    scroll->ScrollProgress = &fill;
    auto* states = root.AddComponent<StateSwitch>();
    states->States = {
        StateSwitch::StateContainer{"Complete", {platform::Handle<platform::GameObject>(&complete.gameObject())}},
        StateSwitch::StateContainer{"InProgress", {platform::Handle<platform::GameObject>(&open.gameObject())}}};
    scroll->StateSwitchRef = states;
    scroll->LeftNub = &Picture(root, "LeftNub", {-64.0f, 0.0f}, {16.0f, 44.0f}, "DM_MasteryScroll_Nub").gameObject();
    scroll->RightNub = &Picture(root, "RightNub", {64.0f, 0.0f}, {16.0f, 44.0f}, "DM_MasteryScroll_Nub").gameObject();
    scroll->LeftNub.Get()->SetActive(false);
    scroll->RightNub.Get()->SetActive(false);
    scroll->DooberTarget = &Part(root, "DooberTarget", {0.0f, 0.0f}, {10.0f, 10.0f});
    // Has to follow the StateSwitchRef assignment, since RenderState shows the look through that
    // handle.
    scroll->RenderState(ScrollState::InProgress);
  });
}

void ModalDragonMissions_MasteryMeterScroll::RenderState(ScrollState state) {
  _state = state;
  UIUtils::SafeSetState(StateSwitchRef, StateName(state));
}

void ModalDragonMissions_MasteryMeterScroll::SetProgress(float fill) {
  // A complete scroll drops the value. To animate one again, call RenderState with InProgress
  // first, as TweenProgress does.
  if (_state == ScrollState::InProgress) UIUtils::SafeSetFillAmount(ScrollProgress, fill);
}

float ModalDragonMissions_MasteryMeterScroll::GetProgress() const {
  // The image itself stores the progress, so a tween that starts from this value carries on from
  // what the player sees. Without an image it reads 0.
  const platform::Image* image = ScrollProgress.Get();
  return image ? image->fillAmount() : 0.0f;
}

void ModalDragonMissions_MasteryMeterScroll::SetLeftNubActive(bool on) {
  UIUtils::SafeSetActive(LeftNub, on);
}
void ModalDragonMissions_MasteryMeterScroll::SetRightNubActive(bool on) {
  UIUtils::SafeSetActive(RightNub, on);
}

// --- Meter

void ModalDragonMissions_MasteryMeter::RegisterTemplate(platform::Engine& engine) {
  // The scroll template comes first because the builder below instantiates it by name.
  ModalDragonMissions_MasteryMeterScroll::RegisterTemplate(engine);
  if (engine.HasTemplate(k_templateName)) return;
  engine.RegisterTemplate(k_templateName, [&engine](platform::GameObject& root) {
    root.AddComponent<platform::RectTransform>()->SetSizeDelta({520.0f, 60.0f});
    auto* meter = root.AddComponent<ModalDragonMissions_MasteryMeter>();
    platform::GameObject& scrolls = Part(root, "NotMasteredLook", {0.0f, 0.0f}, {520.0f, 60.0f});
    for (int i = 0; i < k_templateScrolls; ++i) {
      platform::GameObject* scroll =
          engine.InstantiateTemplate(ModalDragonMissions_MasteryMeterScroll::k_templateName, &scrolls.transform());
      scroll->SetName("Scroll" + std::to_string(i));
      // Spaces the four centres 130 apart around the middle: -195, -65, 65 and 195. With scrolls
      // 120 wide, that leaves gaps of 10.
      if (auto* rect = scroll->GetComponent<platform::RectTransform>())
        rect->SetAnchoredPosition({-195.0f + 130.0f * static_cast<float>(i), 0.0f});
      meter->ProgressScrolls.emplace_back(scroll->GetComponent<ModalDragonMissions_MasteryMeterScroll>());
    }
    platform::GameObject& mastered = Part(root, "MasteredLook", {0.0f, 0.0f}, {520.0f, 60.0f});
    Picture(mastered, "Background", {0.0f, 0.0f}, {500.0f, 40.0f}, "DM_MasteryBar_Background");
    auto* slider = Part(mastered, "ProgressBar", {0.0f, 0.0f}, {500.0f, 40.0f}).AddComponent<platform::Slider>();
    slider->SetRange(0.0f, 1.0f);
    meter->ProgressBar = slider;
    auto* states = root.AddComponent<StateSwitch>();
    states->States = {StateSwitch::StateContainer{"Mastered", {platform::Handle<platform::GameObject>(&mastered)}},
                      StateSwitch::StateContainer{"NotMastered", {platform::Handle<platform::GameObject>(&scrolls)}}};
    meter->MasteredStateSwitch = states;
    states->SetState("NotMastered");
  });
}

ModalDragonMissions_MasteryMeterScroll* ModalDragonMissions_MasteryMeter::Scroll(std::size_t index) const {
  // An index past the end and a handle whose scroll is gone both give null.
  return index < ProgressScrolls.size() ? ProgressScrolls[index].Get() : nullptr;
}

void ModalDragonMissions_MasteryMeter::Init(const DragonMission* mission) {
  // Cleared before the early return, so no thresholds of an earlier mission survive; with none
  // left, SetProgress hides the scrolls.
  _tiers.clear();
  _mission = mission;
  DragonMissionsManager* manager = Manager();
  if (mission == nullptr || manager == nullptr) {
    _progressionData = nullptr;
    _hasMastered = false;
    return;
  }
  _progressionData = &manager->GetOrCreateMissionProgression(mission->MissionId);
  _hasMastered = manager->HasMasteredMission(mission);
  UIUtils::SafeSetState(MasteredStateSwitch, _hasMastered ? "Mastered" : "NotMastered");
  if (_hasMastered) {
    // A mastered mission has a single threshold, the points for one repeatable reward, so the same
    // tier arithmetic serves the slider. The scrolls are left as they are, because their look is
    // switched off.
    _tiers.push_back(mission->GrindableRewardMasteryPoints);
    return;
  }
  // Level 0 is where a mission starts: every later level is a segment.
  for (std::size_t level = 1; level < mission->InstanceConfigs.size(); ++level)
    if (const auto& config = mission->InstanceConfigs[level]) _tiers.push_back(config->MinMasteryScore);
  // Levels without a config were skipped above, so scroll j stands for the j-th threshold found.
  // With three thresholds, scrolls 0 to 2 show and scroll 2 carries the right nub.
  for (std::size_t j = 0; j < ProgressScrolls.size(); ++j) {
    ModalDragonMissions_MasteryMeterScroll* scroll = Scroll(j);
    if (scroll == nullptr) continue;
    scroll->gameObject().SetActive(j < _tiers.size());
    scroll->SetLeftNubActive(j == 0);
    scroll->SetRightNubActive(!_tiers.empty() && j == _tiers.size() - 1);
  }
}

ModalDragonMissions_MasteryMeter::Progress ModalDragonMissions_MasteryMeter::ProgressOf(std::int32_t points,
                                                                                        std::int32_t reached) const {
  // Expects reached to be the number of thresholds that points has met. The fill is the share of
  // the way from the last one met to the next.
  Progress progress;
  progress.reached = reached;
  if (_tiers.empty()) return progress;
  const auto count = static_cast<std::int32_t>(_tiers.size());
  // With thresholds 100, 250 and 500, 175 points have reached 1, so top is 250, bottom is 100 and
  // the fill is 1 - 75 / 150 = 0.5. At 500 points reached is 3 and both indexes clamp to the last
  // tier.
  const std::int32_t top = _tiers[static_cast<std::size_t>(std::min(reached, count - 1))];
  const std::int32_t bottom = reached == 0 ? 0 : _tiers[static_cast<std::size_t>(std::min(reached, count) - 1)];
  // Equal ends, as when the last tier is met, count as full instead of dividing by zero.
  progress.fill = top == bottom ? 1.0f : 1.0f - static_cast<float>(top - points) / static_cast<float>(top - bottom);
  return progress;
}

float ModalDragonMissions_MasteryMeter::SliderTarget(std::int32_t points) const {
  const std::int32_t goal = _tiers.empty() ? 0 : _tiers.front();
  // A goal of zero or less counts as full, which also keeps zero out of the division. With a goal
  // of 200, 50 points give 0.25.
  if (goal <= 0 || points >= goal) return 1.0f;
  return static_cast<float>(points) / static_cast<float>(goal);
}

void ModalDragonMissions_MasteryMeter::SetProgress(std::int32_t points) {
  std::int32_t reached = 0;
  if (_hasMastered) {
    for (const std::int32_t tier : _tiers) reached += points >= tier ? 1 : 0;
  } else {
    for (std::size_t j = 0; j < ProgressScrolls.size(); ++j) {
      ModalDragonMissions_MasteryMeterScroll* scroll = Scroll(j);
      if (scroll == nullptr) continue;
      if (j >= _tiers.size()) {
        scroll->gameObject().SetActive(false);
      } else if (points < _tiers[j]) {
        // The state goes first, as a scroll still Complete would ignore the zero. The zero clears
        // an earlier score; the scroll being worked on gets its real fill after the loop.
        scroll->RenderState(ScrollState::InProgress);
        scroll->SetProgress(0.0f);
      } else {
        scroll->RenderState(ScrollState::Complete);
        ++reached;
      }
    }
  }
  const Progress progress = ProgressOf(points, reached);
  if (_hasMastered) {
    const float n = static_cast<float>(_tiers.size());
    // Splits the bar into n equal parts. Init stores one tier for a mastered mission, so 40 of 100
    // points give 0 + 0.4.
    UIUtils::SafeSetSlider(ProgressBar, n > 0.0f ? static_cast<float>(reached) / n + progress.fill / n : 1.0f);
    return;
  }
  if (ProgressScrolls.empty()) return;
  // The first scroll not yet complete, clamped to the last one for a score beyond them. If that
  // scroll is Complete, the write below has no effect.
  const std::size_t at = std::min(static_cast<std::size_t>(reached), ProgressScrolls.size() - 1);
  if (ModalDragonMissions_MasteryMeterScroll* scroll = Scroll(at)) scroll->SetProgress(progress.fill);
}

void ModalDragonMissions_MasteryMeter::TweenProgress(std::int32_t points, float durationSeconds) {
  if (_hasMastered) {
    platform::Slider* slider = ProgressBar.Get();
    if (slider == nullptr) return;
    // The callback holds a handle, not the raw pointer, so a slider destroyed during the tween is
    // skipped.
    const platform::Handle<platform::Slider> bar(slider);
    platform::Tweening::Value(slider->gameObject(), slider->value(), SliderTarget(points), durationSeconds,
                              platform::Ease::Linear, [bar](float value) {
                                if (platform::Slider* live = bar.Get()) live->SetValue(value);
                              });
    return;
  }
  if (ProgressScrolls.empty()) return;
  std::int32_t reached = 0;
  // Counts from the thresholds, because the scrolls' own states still show the old score here.
  for (std::size_t j = 0; j < _tiers.size() && j < ProgressScrolls.size(); ++j) reached += points >= _tiers[j] ? 1 : 0;
  const Progress progress = ProgressOf(points, reached);
  const std::size_t target = std::min(static_cast<std::size_t>(reached), ProgressScrolls.size() - 1);

  // The steps run one after another: each filling scroll before the target, then the target.
  using Step = std::function<void(std::function<void()>)>;
  // Shared, because the steps are used after this method has returned, while the tweens run.
  auto steps = std::make_shared<std::vector<Step>>();
  for (std::size_t j = 0; j < target; ++j) {
    ModalDragonMissions_MasteryMeterScroll* scroll = Scroll(j);
    if (scroll == nullptr || scroll->GetProgress() >= 1.0f) continue;
    const platform::Handle<ModalDragonMissions_MasteryMeterScroll> handle(scroll);
    steps->push_back([handle](std::function<void()> next) {
      ModalDragonMissions_MasteryMeterScroll* live = handle.Get();
      // Returning without calling next ends the chain, so the later scrolls are not animated
      // either.
      if (live == nullptr) return;
      // Needed for the tween's SetProgress calls to take effect; the Complete look comes when the
      // tween ends.
      live->RenderState(ScrollState::InProgress);
      platform::Tweening::Value(
          live->gameObject(), live->GetProgress(), 1.0f, k_scrollFillSeconds, platform::Ease::Linear,
          [handle](float value) {
            if (ModalDragonMissions_MasteryMeterScroll* s = handle.Get()) s->SetProgress(value);
          },
          [handle, next = std::move(next)] {
            if (ModalDragonMissions_MasteryMeterScroll* s = handle.Get()) s->RenderState(ScrollState::Complete);
            next();
          });
    });
  }
  ModalDragonMissions_MasteryMeterScroll* last = Scroll(target);
  if (last == nullptr) return;
  const platform::Handle<ModalDragonMissions_MasteryMeterScroll> lastHandle(last);
  const float fill = progress.fill;
  // Ignores its continuation, which ends the chain. The caller's duration applies to this scroll
  // alone: two earlier scrolls at 0.5 s each and a duration of 1 s take 2 s in total.
  steps->push_back([lastHandle, fill, durationSeconds](std::function<void()>) {
    ModalDragonMissions_MasteryMeterScroll* live = lastHandle.Get();
    if (live == nullptr) return;
    live->RenderState(ScrollState::InProgress);
    platform::Tweening::Value(live->gameObject(), live->GetProgress(), fill, durationSeconds, platform::Ease::Linear,
                              [lastHandle](float value) {
                                if (ModalDragonMissions_MasteryMeterScroll* s = lastHandle.Get()) s->SetProgress(value);
                              });
  });
  auto run = std::make_shared<std::function<void(std::size_t)>>();
  // The runner refers to itself weakly, since a strong capture would be a cycle that is never
  // freed. While a tween runs, the strong copy in its pending continuation keeps the runner alive.
  std::weak_ptr<std::function<void(std::size_t)>> weakRun = run;
  *run = [steps, weakRun](std::size_t index) {
    if (index >= steps->size()) return;
    const auto self = weakRun.lock();
    (*steps)[index]([self, index] {
      if (self) (*self)(index + 1);
    });
  };
  (*run)(0);
}

platform::GameObject* ModalDragonMissions_MasteryMeter::GetActiveProgressScrollDooberTarget() const {
  // Only the scrolls shown count: the template's spare ones are hidden.
  const ModalDragonMissions_MasteryMeterScroll* last = nullptr;
  for (const auto& handle : ProgressScrolls) {
    const ModalDragonMissions_MasteryMeterScroll* scroll = handle.Get();
    if (scroll == nullptr || !scroll->gameObject().activeSelf()) continue;
    if (scroll->State() == ScrollState::InProgress) return scroll->DooberTarget.Get();
    last = scroll;
  }
  // Null when no scroll is shown, so callers have to test the result.
  return last ? last->DooberTarget.Get() : nullptr;
}

// --- Badge counter

void DragonMissions_MasteryBadgesWidget::RegisterTemplate(platform::Engine& engine) {
  if (engine.HasTemplate(k_templateName)) return;
  engine.RegisterTemplate(k_templateName, [](platform::GameObject& root) {
    root.AddComponent<platform::RectTransform>()->SetSizeDelta({160.0f, 64.0f});
    Picture(root, "Icon", {-48.0f, 0.0f}, {56.0f, 56.0f}, "DM_MasteryBadge");
    auto* label = Part(root, "OwnedAmountLabel", {32.0f, 0.0f}, {96.0f, 56.0f}).AddComponent<platform::TextLabel>();
    root.AddComponent<DragonMissions_MasteryBadgesWidget>()->OwnedAmountLabel = label;
  });
}

void DragonMissions_MasteryBadgesWidget::Awake() {
  if (DragonMissionsManager* manager = Manager()) m_events = manager->EventBus();
  if (m_events)
    m_events->Subscribe(SystemEventType::DragonMissionsMasteryBadgeEarned,
                        Listener::Bind<&DragonMissions_MasteryBadgesWidget::OnBadgeEarned>(this));
  Render();
}

void DragonMissions_MasteryBadgesWidget::OnDestroy() {
  // The bus is asked for again: when the game went first, its bus went with it.
  DragonMissionsManager* manager = Manager();
  SystemEventManager<SystemEventType>* events = manager ? manager->EventBus() : nullptr;
  // The stored pointer is compared but not dereferenced, because its bus may already be gone.
  // Unsubscribing happens just when the current bus is the one joined in Awake.
  if (events != nullptr && events == m_events)
    events->Unsubscribe(SystemEventType::DragonMissionsMasteryBadgeEarned,
                        Listener::Bind<&DragonMissions_MasteryBadgesWidget::OnBadgeEarned>(this));
  m_events = nullptr;
}

void DragonMissions_MasteryBadgesWidget::OnBadgeEarned(SystemEventManager<SystemEventType>::SystemEvent) {
  Render();
}

void DragonMissions_MasteryBadgesWidget::Render() {
  // The count is read afresh from the manager, so the event's content is not needed; without a
  // manager it shows 0.
  const DragonMissionsManager* manager = Manager();
  UIUtils::SafeSetLiteralText(OwnedAmountLabel, std::to_string(manager ? manager->GetNumBadges() : 0));
}

}  // namespace ashvale
