#pragma once

#include <memory>
#include <string>
#include <vector>

#include "features/daily/DailyStreakManager.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/ui/TextLabel.h"

namespace platform {
class CanvasGroup;
class Slider;
}  // namespace platform

namespace ashvale {

class Component_UGUI_DrawnObjectIcon;
class MatchObjectDefinition;
class StateSwitch;

// A reward's picture, quantity ("x{0}" above 1) and, when asked, its name.
class UGUIRewardView : public platform::Component {
 public:
  std::vector<platform::Handle<Component_UGUI_DrawnObjectIcon>> ItemIcons;
  std::vector<platform::Handle<platform::TextLabel>> QuantityLabels;
  std::vector<platform::Handle<platform::TextLabel>> ItemNameLabels;
  bool ShowItemName = false;

  virtual void Init(std::shared_ptr<MatchObjectDefinition> definition, int amount);
  void RenderItem();
  void SetSprite(const std::string& prefabName);

  const std::string& ItemName() const { return _itemName; }

 protected:
  explicit UGUIRewardView(platform::Ticks ticks = platform::Ticks::None) : platform::Component(ticks) {}

  std::shared_ptr<MatchObjectDefinition> _matchObjectDefinition;
  std::string _itemName;
  int _itemAmount = 0;
};

// One day of the calendar: its reward, its state ("today", "claimed", "tomorrow", "hidden") and
// frame, its day label, the unique badge and pedestal, and the pulsing rays behind today's reward.
class DailyStreakRewardViewCalendar final : public UGUIRewardView {
 public:
  DailyStreakRewardViewCalendar() : UGUIRewardView(platform::Ticks::Update) {}

  platform::Handle<platform::CanvasGroup> CanvasGroup;
  platform::Handle<StateSwitch> StateSwitch;
  std::vector<platform::Handle<platform::TextLabel>> DayLabels;
  platform::Handle<platform::GameObject> IsUniqueBadge;
  platform::Handle<platform::GameObject> Pedestal;
  platform::Handle<platform::TextLabel> NameLabel;
  platform::Handle<ashvale::StateSwitch> FrameStateSwitch;
  platform::Handle<platform::GameObject> Rays;
  float scaleSpeed = 0.4f;
  float maxScaleFac = 1.6f;
  float minScaleFac = 1.0f;
  float rotSpeed = 7.0f;

  void Setup(std::shared_ptr<DailyStreakManager::DailyStreakDay> day, int dayNumber);
  void Render();

 protected:
  void Update() override;

 private:
  std::shared_ptr<DailyStreakManager::DailyStreakDay> _day;
  int _dayNumber = 0;
  float _scaleFactor = 1.0f;
  bool _goingUp = true;
};

// One milestone of the group: "complete", "active" or "locked", with its reward's icon.
class DailyStreakMilestoneView final : public platform::Component {
 public:
  DailyStreakMilestoneView() : platform::Component(platform::Ticks::None) {}

  platform::Handle<ashvale::StateSwitch> StateSwitch;
  platform::Handle<Component_UGUI_DrawnObjectIcon> Icon;

  void Setup(DailyStreakManager::DailyStreakMilestone* milestone);
  void Render();

 private:
  DailyStreakManager::DailyStreakMilestone* _milestone = nullptr;
  std::string _milestoneName;
};

// The group's milestones with a bar of achieved days each.
class DailyStreakProgressView final : public platform::Component {
 public:
  DailyStreakProgressView() : platform::Component(platform::Ticks::None) {}

  std::vector<platform::Handle<DailyStreakMilestoneView>> MilestoneViews;
  std::vector<platform::Handle<platform::Slider>> ProgressBars;

  void Render();
};

}  // namespace ashvale
