#pragma once

#include "features/dens/emblem/DensEmblemContainer.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "features/liveevents/ui/RewardDiscWheel.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/TextLabel.h"

namespace ashvale {

class Component_UGUI_DrawnObjectIcon;
class StateSwitch;

// A goal of a den event's track, as the den disc shows it: the term of its text.
struct RewardDiscGoal {
  std::string LocId;
};

// One reward tier on the engine UI's event track: the reward's icon (a layered board object or,
// in the older form, a sprite), ticked once reached and highlighted while worked on. With
// refreshIconAfterFrame the icon is made on the second frame after the disc starts updating.
class Component_UGUI_LiveEvent_RewardDisc : public platform::Component {
 public:
  using ClickCallback = std::function<void(Component_UGUI_LiveEvent_RewardDisc*)>;

  Component_UGUI_LiveEvent_RewardDisc() : platform::Component(platform::Ticks::Update) {}

  bool refreshIconAfterFrame = false;
  platform::Handle<Component_UGUI_DrawnObjectIcon> rewardIconV2;
  platform::Handle<platform::Image> rewardIcon;
  platform::Handle<platform::GameObject> tickImage;
  platform::Handle<platform::GameObject> untickedImage;
  std::vector<platform::Handle<platform::GameObject>> highlight;
  ClickCallback clickCallback;
  ClickCallback clickMergeGoalCallback;

  virtual void SetRewardIcon(const std::string& rewardId);
  virtual void ShowCompleted(bool completed);
  virtual void Highlight(bool highlighted);
  void ShowUncompleted() { ShowCompleted(false); }
  void RemoveHighlight() { Highlight(false); }
  void OnClick();
  void OnClickMergeGoal();
  // One step of the late icon load, whatever the flag says.
  void HACK_RefreshIconAfterFrame();

  const std::string& RewardId() const { return m_rewardId; }
  const std::optional<RewardDiscGoal>& MergeGoal1() const { return m_mergeGoal1; }
  const std::optional<RewardDiscGoal>& MergeGoal2() const { return m_mergeGoal2; }
  int LateLoadStep() const { return _waitFrameThenRefreshRewardIcon; }

 protected:
  void Update() override;

  std::optional<RewardDiscGoal> m_mergeGoal1;
  std::optional<RewardDiscGoal> m_mergeGoal2;

 private:
  int _waitFrameThenRefreshRewardIcon = 0;
  std::string m_rewardId;
};

// The engine-UI disc with a number wheel that spins to tell whether the reward is doubled.
class Component_UGUI_LiveEvent_RewardDisc_Slot final : public Component_UGUI_LiveEvent_RewardDisc {
 public:
  RewardDiscWheel wheel;

  void SetWheel(float y) { wheel.SetWheel(y); }
  void SetDoubled(bool doubled) { wheel.SetDoubled(doubled); }
  int SpinTheWheel(std::int32_t targetNumber, std::function<void()> onComplete, std::int32_t slotIndex) {
    return wheel.SpinTheWheel(gameObject(), targetNumber, std::move(onComplete), slotIndex);
  }

 protected:
  void Start() override { wheel.Start(); }
};

// The disc at the threshold that unlocks a den event's den rewards: the den's emblem, the score
// toward the next reward and up to two goals. Every setter skips a missing widget.
class Component_UGUI_LiveEvent_RewardDisc_UnlockDenRewards final : public Component_UGUI_LiveEvent_RewardDisc {
 public:
  static constexpr const char* kTrackTitleTerm = "Dialogs/Den_Event_Den_Track_Title";

  platform::Handle<platform::GameObject> _parentRewardItem;
  platform::Handle<platform::GameObject> _parentRewardUnlock;
  platform::Handle<platform::GameObject> _highlightUnlock;
  platform::Handle<platform::TextLabel> _textScore;
  // The emblem of the player's den, or the no-emblem look without one.
  platform::Handle<DensEmblemContainer> _emblemContainer;
  platform::Handle<StateSwitch> _goalsState;
  platform::Handle<platform::TextLabel> _textGoal1;
  platform::Handle<platform::TextLabel> _textGoal2;
  platform::Handle<platform::GameObject> _parentGoal1;
  platform::Handle<platform::GameObject> _parentGoal2;
  platform::Handle<platform::GameObject> _parentGoals;

  void ShowDenRewardsThreshold(bool unlocked);
  void ShowMessage(const std::string& message, bool unlocked);
  void ShowCompleted(bool completed) override;
  void Highlight(bool highlighted) override;
  // "{0:n0}/{1:n0}": both with group separators.
  void ShowScore(std::int64_t score, std::int64_t nextRewardScore);
  void SetGoal1(std::optional<RewardDiscGoal> goal);
  void SetGoal2(std::optional<RewardDiscGoal> goal);
  void ShowGoals(bool shown);

  static std::string ScoreText(std::int64_t score, std::int64_t nextRewardScore);
};

}  // namespace ashvale
