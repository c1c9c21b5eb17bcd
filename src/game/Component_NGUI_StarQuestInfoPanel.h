#pragma once

#include <any>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/SystemEventType.h"
#include "game/GameRoot.h"
#include "net/SystemEventManager.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/ui/TextLabel.h"
#include "game/widgets/Component_NGUI_DrawnObjectIcon.h"
#include "core/BoxedValue.h"
#include "economy/rewards/Component_W2E_Toggler.h"

namespace ashvale {

class Goal;

// The info panel of the selected star quest: title, texts, count, reward, icon, the skip offer (gems
// or a video) and the next-quest button. Closed, or showing one slot of the star-quest bar.
class Component_NGUI_StarQuestInfoPanel final : public platform::Component {
 public:
  using SystemEvent = SystemEventManager<SystemEventType>::SystemEvent;

  static constexpr std::int32_t k_NO_ACTIVE_GOAL_PANEL = -1;
  // The bottom anchor of the panel's background with the skip offer open, and without it.
  static constexpr std::int32_t k_backgroundBottomWithSkip = -993;
  static constexpr std::int32_t k_backgroundBottomWithoutSkip = -877;

  struct Widgets {
    platform::Handle<platform::GameObject> Panel;  // the panel's own object, shown and hidden
    platform::Handle<platform::TextLabel> Universal_Goals_GoalTitle;
    platform::Handle<platform::TextLabel> Universal_Goals_ObjectiveCount;
    platform::Handle<platform::TextLabel> Universal_Goals_GoalText;
    platform::Handle<platform::TextLabel> Universal_Goals_GoalTextWide;
    platform::Handle<platform::TextLabel> Universal_Goals_HelpText;
    platform::Handle<platform::TextLabel> Universal_Goals_RewardItemName;
    std::vector<platform::Handle<platform::TextLabel>> Universal_Goals_SkipQuestCostLabels;
    platform::Handle<platform::GameObject> Universal_Goals_RewardContainerObj;
    platform::Handle<platform::GameObject> Universal_Goals_NextGoalButton;
    platform::Handle<platform::GameObject> Universal_Goals_SkipQuestPanel;
    platform::Handle<platform::GameObject> Universal_Goals_CompleteStamp;
    platform::Handle<platform::GameObject> GoalIcon_Container;
    platform::Handle<Component_NGUI_DrawnObjectIcon> UniversalGoals_RewardIcon_DrawnObject;
    platform::Handle<Component_NGUI_DrawnObjectIcon> GoalIcon_DrawnObject;
    platform::Handle<Component_W2E_Toggler> Universal_Goals_SkipW2EToggler;  // optional
  };

  explicit Component_NGUI_StarQuestInfoPanel(Widgets widgets)
      : platform::Component(platform::Ticks::None), m_widgets(std::move(widgets)) {}

  void ToggleGoalInfoPanel(std::int32_t index);
  void Render(std::int32_t index, const Goal& goal);
  void Show();
  void Hide();
  void OnClick_SkipQuest();
  void OnClick_W2ESkipQuest();
  void OnClick_NextQuest();
  void OnClick_CloseButton() { Hide(); }
  std::int32_t W2E_GetSkipQuestGemCostForActiveGoalInfoPanel() const;
  static void OnW2ESkipQuestSuccess(const std::string& tag, const BoxedValue& data);

  std::int32_t ActiveGoalInfoPanel() const { return m_activeGoalInfoPanel; }
  bool IsOpen() const;
  std::int32_t BackgroundBottomAnchor() const { return m_backgroundBottomAnchor; }
  const Widgets& widgets() const { return m_widgets; }
  // The game root whose level and events the panel follows (set when the HUD is built).
  GameRootLink Root;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Unsubscribe();
  void OnGoalEvent(SystemEvent event);
  std::shared_ptr<Goal> ActiveStarGoal() const;

  Widgets m_widgets;
  std::int32_t m_activeGoalInfoPanel = k_NO_ACTIVE_GOAL_PANEL;
  std::int32_t m_backgroundBottomAnchor = k_backgroundBottomWithoutSkip;
};

}  // namespace ashvale
