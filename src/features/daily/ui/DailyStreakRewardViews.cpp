/*
 * Draws the rewards, calendar days and milestone progress of the daily streak. Setup stores the
 * data on a view and then calls Render, which pushes texts, states and icons into the widgets
 * behind its handles; an empty handle is skipped, so a layout may leave parts out. Day and
 * milestone states come from the manager, fetched anew through DailyStreakUI at each Render. The
 * progress view starts from the manager's active group and sets up the milestone views itself.
 * Nothing here subscribes to changes, so a caller has to render again once the streak moves on.
 */
#include "features/daily/ui/DailyStreakRewardViews.h"

#include <algorithm>
#include <utility>

#include "board/data/MatchObjectDefinition.h"
#include "features/daily/ui/DailyStreakUI.h"
#include "game/widgets/Component_UGUI_DrawnObjectIcon.h"
#include "net/Logger.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Selectable.h"
#include "ui/localisation/ScriptLocalization.h"
#include "ui/widgets/StateSwitch.h"

namespace ashvale {
namespace {

void SetShown(platform::GameObject* object, bool shown) {
  if (object) object->SetActive(shown);
}

// Labels show the text when it is not empty and hide otherwise.
void SetLabels(const std::vector<platform::Handle<platform::TextLabel>>& labels, const std::string& text) {
  for (const auto& handle : labels)
    if (platform::TextLabel* label = handle.Get()) {
      // The text is written even when empty, so a hidden label doesn't keep an old one.
      label->SetText(text);
      label->gameObject().SetActive(!text.empty());
    }
}

void HideLabels(const std::vector<platform::Handle<platform::TextLabel>>& labels) {
  for (const auto& handle : labels)
    if (platform::TextLabel* label = handle.Get()) label->gameObject().SetActive(false);
}

// Counts the days the save marks as achieved; a day without a save entry counts as not achieved.
std::int32_t AchievedDays(DailyStreakManager& manager, const DailyStreakManager::DailyStreakMilestone& milestone) {
  std::int32_t achieved = 0;
  for (const auto& day : milestone.Days)
    if (const SaveData_DailyStreak_Day* entry = manager.DaySaveState(*day); entry && entry->IsAchieved) ++achieved;
  return achieved;
}

}  // namespace

// --- Reward view

void UGUIRewardView::Init(std::shared_ptr<MatchObjectDefinition> definition, int amount) {
  _matchObjectDefinition = std::move(definition);
  // Reads the member because the parameter is empty after the move. Without a definition the name
  // is empty, which makes RenderItem do nothing.
  _itemName = _matchObjectDefinition ? _matchObjectDefinition->PrefabName : std::string();
  _itemAmount = amount;
}

// Keeps the object's particles and tweens, unlike the milestone icon below, which strips both.
void UGUIRewardView::SetSprite(const std::string& prefabName) {
  for (const auto& handle : ItemIcons)
    if (Component_UGUI_DrawnObjectIcon* icon = handle.Get())
      icon->CreateLayeredObject(prefabName, Component_UGUI_DrawnObjectIcon::ParticleSystems::Keep,
                                Component_UGUI_DrawnObjectIcon::Tweens::Keep);
}

// Needs Init first. With an empty name it returns early and leaves icons and labels as they were.
// An amount of 3 shows "x3", while 1 or less hides the quantity.
void UGUIRewardView::RenderItem() {
  if (_itemName.empty()) return;
  SetSprite(_itemName);
  if (_itemAmount > 1)
    SetLabels(QuantityLabels, DailyStreakUI::Fill("x{0}", {std::to_string(_itemAmount)}));
  else
    HideLabels(QuantityLabels);
  if (!ShowItemName) {
    HideLabels(ItemNameLabels);
    return;
  }
  std::string name = _matchObjectDefinition ? _matchObjectDefinition->Name() : std::string();
  // Falls back to the prefab name when the definition gives no display name, so the label isn't
  // hidden for lack of a text.
  SetLabels(ItemNameLabels, name.empty() ? _itemName : name);
}

// --- Calendar day

void DailyStreakRewardViewCalendar::Setup(std::shared_ptr<DailyStreakManager::DailyStreakDay> day, int dayNumber) {
  _day = std::move(day);
  _dayNumber = dayNumber;
  // Init has to come before Render, which draws from the name and amount it stores. A null day
  // clears both, and Render then changes nothing.
  Init(_day ? _day->RewardDefinition : nullptr, _day ? _day->RewardAmount : 0);
  Render();
}

void DailyStreakRewardViewCalendar::Render() {
  // Drawn before the manager check, so the picture and quantity appear even when no manager is
  // installed; the day's state, labels and badges then stay untouched.
  RenderItem();
  DailyStreakManager* manager = DailyStreakUI::Manager();
  if (!manager || !_day) return;
  using DayState = DailyStreakManager::DayState;
  const DayState state = manager->GetDayState(*_day);
  const char* look = state == DayState::ReadyToCollect ? "today"
                     : state == DayState::Completed    ? "claimed"
                     : state == DayState::InProgress   ? "tomorrow"
                                                       : "hidden";
  // The frame has no look of its own for tomorrow: an InProgress day gets "tomorrow" above but
  // "unclaimed" here, as does a day in a state not named.
  const char* frame = state == DayState::ReadyToCollect ? "today" : state == DayState::Completed ? "claimed" : "unclaimed";
  if (ashvale::StateSwitch* states = StateSwitch.Get()) states->SetState(look);
  if (ashvale::StateSwitch* frames = FrameStateSwitch.Get()) frames->SetState(frame);
  const std::string dayText = state == DayState::ReadyToCollect
                                  ? ScriptLocalization::Get("Dialogs/DailyStreak_Calendar_Today")
                                  : DailyStreakUI::Text("Dialogs/DailyStreak_Calendar_Day", {std::to_string(_dayNumber)});
  for (const auto& handle : DayLabels)
    if (platform::TextLabel* label = handle.Get()) label->SetText(dayText);
  SetShown(IsUniqueBadge.Get(), _day->RewardIsUnique);
  SetShown(Pedestal.Get(), _day->ShowPedestalInModal);
  if (platform::TextLabel* name = NameLabel.Get())
    name->SetText(_day->RewardDefinition ? _day->RewardDefinition->Name() : std::string());
}

// Moves the rays' scale back and forth between the two limits, whatever the day's state. With the
// defaults, 0.4 per second from 1.0 to 1.6, one way takes about 1.5 seconds.
void DailyStreakRewardViewCalendar::Update() {
  platform::GameObject* rays = Rays.Get();
  if (!rays) return;
  // The direction is chosen before the step, so the scale can pass a limit by one step. With a
  // step of 0.04, 1.60 still grows to 1.64 and turns back on the next tick.
  if (_goingUp && _scaleFactor > maxScaleFac)
    _goingUp = false;
  else if (_scaleFactor < minScaleFac)
    _goingUp = true;
  const float dt = static_cast<float>(engine().clock().deltaTime());
  _scaleFactor += (_goingUp ? scaleSpeed : -scaleSpeed) * dt;
  rays->transform().SetLocalScale({_scaleFactor, _scaleFactor, _scaleFactor});
  // Clockwise about the view axis.
  rays->transform().SetLocalRotationZ(rays->transform().localRotationZ() - rotSpeed * dt);
}

// --- Milestones and progress

void DailyStreakMilestoneView::Setup(DailyStreakManager::DailyStreakMilestone* milestone) {
  // The pointer is borrowed from the group, so the milestone must outlive later Render calls or be
  // replaced through Setup.
  _milestone = milestone;
  Render();
}

void DailyStreakMilestoneView::Render() {
  DailyStreakManager* manager = DailyStreakUI::Manager();
  if (!_milestone || !manager) return;
  // Completion is tested first, so a completed milestone shows "complete" even while the manager
  // still names it as the active one.
  const char* state = _milestone->IsCompleted                    ? "complete"
                      : manager->GetActiveMilestone() == _milestone ? "active"
                                                                    : "locked";
  if (ashvale::StateSwitch* states = StateSwitch.Get()) states->SetState(state);
  _milestoneName = _milestone->GetMilestoneRewardPrefab().value_or("");
  // A completed milestone keeps the icon it had.
  if (_milestone->IsCompleted) return;
  if (Component_UGUI_DrawnObjectIcon* icon = Icon.Get()) {
    Component_UGUI_DrawnObjectIcon::LayerOptions options;
    options.removeShadows = true;
    options.sortingLayer = "Screen UI";
    options.sortingOrder = 1;
    // Ignores the definition, so each reward is drawn with the same factor of 1.
    options.scale = [](const MatchObjectDefinition&) { return 1.0f; };
    options.tweens = Component_UGUI_DrawnObjectIcon::Tweens::Kill;
    options.particleSystems = Component_UGUI_DrawnObjectIcon::ParticleSystems::Remove;
    options.applyMask = false;
    icon->CreateLayeredObject(_milestoneName, options);
  }
}

// Pairs milestones, views and bars by index. Milestones beyond the end of either list are skipped
// there, and surplus views or bars keep what they showed, as everything does without an active
// group.
void DailyStreakProgressView::Render() {
  DailyStreakManager* manager = DailyStreakUI::Manager();
  const auto* group = manager ? manager->GetActiveMilestoneGroup() : nullptr;
  if (!group) return;
  for (std::size_t i = 0; i < group->size(); ++i) {
    const auto& milestone = (*group)[i];
    const std::int32_t days = static_cast<std::int32_t>(milestone->Days.size());
    const std::int32_t achieved = AchievedDays(*manager, *milestone);
    if (i < MilestoneViews.size())
      if (DailyStreakMilestoneView* view = MilestoneViews[i].Get()) view->Setup(milestone.get());
    if (i < ProgressBars.size())
      if (platform::Slider* bar = ProgressBars[i].Get(); bar && days > 0)
        bar->SetValue(std::clamp(static_cast<float>(achieved) / static_cast<float>(days), 0.0f, 1.0f));
  }
}

}  // namespace ashvale
