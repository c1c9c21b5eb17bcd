#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/SystemEventType.h"
#include "game/GameRoot.h"
#include "game/LevelData.h"
#include "net/SystemEventManager.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/ui/TextLabel.h"
#include "ui/dialogs/Component_NGUI_UITransition.h"

namespace ashvale {

class Component_NGUI_StarQuestInfoPanel;
class Goal;
class GoalManager;

// The small count popup of a goal button: "count" with the in-progress or the completed caption,
// faded in by its transition.
class Component_NGUI_GoalProgressPopup final : public platform::Component {
 public:
  struct Widgets {
    platform::Handle<platform::TextLabel> progressText;
    platform::Handle<platform::TextLabel> completeText;
    platform::Handle<platform::TextLabel> labelCount;
  };
  explicit Component_NGUI_GoalProgressPopup(Widgets widgets)
      : platform::Component(platform::Ticks::None), m_widgets(std::move(widgets)) {}

  // Silent while the current level is won.
  void Show(const std::string& countText, bool isComplete);

  const Widgets& widgets() const { return m_widgets; }
  Component_NGUI_UITransition* Transitioner();
  // The alpha of the popup's widget (0 until its transition shows it).
  float WidgetAlpha = 1.0f;
  // The game root whose level the HUD shows (set when the HUD is built).
  GameRootLink Root;

 private:
  Widgets m_widgets;
  platform::Handle<Component_NGUI_UITransition> m_transitioner;
};

// One goal button of the star-quest bar: its in-progress, completed and new-quest looks, its count
// popup and the feedback routines of progress and completion.
class HUD_StarQuestItem final : public platform::Component {
 public:
  static constexpr float k_progressFeedbackDelay = 1.5f;
  static constexpr float k_rewardDelay = 1.5f;
  static constexpr float k_homeStarsDelay = 1.5f;

  struct Widgets {
    platform::Handle<platform::GameObject> ContainerInProgress;
    platform::Handle<platform::GameObject> ContainerComplete;
    platform::Handle<platform::GameObject> ContainerNew;
    platform::Handle<Component_NGUI_GoalProgressPopup> ProgressToaster;
  };
  explicit HUD_StarQuestItem(Widgets widgets)
      : platform::Component(platform::Ticks::None), m_widgets(std::move(widgets)) {}

  // None deactivates the button.
  void SetGoalButtonState(const Goal* goal);
  void MarkSeen();
  void Hide();
  void PlayProgressFeedback(std::shared_ptr<Goal> goal);
  void PlayCompleteFeedback(std::shared_ptr<Goal> goal, float delay);

  const Widgets& widgets() const { return m_widgets; }
  // The game root whose level the HUD shows (set when the HUD is built).
  GameRootLink Root;

 protected:
  void Awake() override;

 private:
  static platform::Routine ProgressFeedback(platform::Handle<HUD_StarQuestItem> item, std::shared_ptr<Goal> goal);
  static platform::Routine CompleteFeedback(platform::Handle<HUD_StarQuestItem> item, std::shared_ptr<Goal> goal,
                                            float delay, GameRootLink root);
  static platform::Routine ReTallyStars(float delay, GameRootLink root);

  Widgets m_widgets;
};

// The star-quest bar of the level HUD: one button per star goal of the current level, following the
// goals' activation, progress and completion events, and the shared info panel.
class HUD_StarQuests final : public platform::Component {
 public:
  using SystemEvent = SystemEventManager<SystemEventType>::SystemEvent;

  HUD_StarQuests() : platform::Component(platform::Ticks::None) {}
  ~HUD_StarQuests() override;

  static HUD_StarQuests* Instance() { return s_instance.Get(); }

  std::vector<platform::Handle<HUD_StarQuestItem>> QuestItems;
  platform::Handle<Component_NGUI_StarQuestInfoPanel> Universal_Goals_InfoPanel;
  // The game root whose events the bar follows (set when the HUD is built, before it is enabled).
  GameRootLink Root;

  void SetActiveGoals(const LevelData::GoalList* goals);
  // The win sequence hides the HUD.
  void HideNonLevelWinUI();
  void OnClick_Goal1_InfoPanelToggle() { ToggleGoalInfoPanel(0); }
  void OnClick_Goal2_InfoPanelToggle() { ToggleGoalInfoPanel(1); }
  void OnClick_Goal3_InfoPanelToggle() { ToggleGoalInfoPanel(2); }
  void ToggleGoalInfoPanel(std::int32_t index);
  bool VerifyGoalIndex(std::int32_t index) const {
    return index >= 0 && index < static_cast<std::int32_t>(QuestItems.size());
  }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Unsubscribe();
  void OnStarQuestActivated(SystemEvent event);
  void OnStarQuestProgress(SystemEvent event);
  void OnStarQuestComplete(SystemEvent event);
  HUD_StarQuestItem* Item(std::int32_t index) const;

  static inline platform::Handle<HUD_StarQuests> s_instance;
};

// The shared owner of a goal the events name by pointer: the goal as the goal manager (none: only
// the current star goals) holds it, or none once it was dropped (a feedback routine then keeps its
// own reference).
std::shared_ptr<Goal> ShareGoal(const GoalManager* goals, const Goal* goal);

}  // namespace ashvale
