#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>

#include "core/SystemEventType.h"
#include "net/SystemEventManager.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

namespace platform {
class GameObject;
class UIButton;
}  // namespace platform

namespace ashvale {

class UiLevelLabelWidget;
class UiProgressBarWidget;

// A level-and-points bar. Points arrive in amounts that are queued: the first of a quiet bar waits
// for the arcane orb's flight to land (OnArcaneOrbVFXCompleted), later ones for the running fill.
// Each amount fills the bar over 0.75 s; an amount that crosses a level fills it to the end, raises
// the level (the badge plays its level-up), and goes on into the next level with what is left, so
// one large amount may cross several levels. At the last level the bar stays full with the maximum
// text. Hiding the bar drops what was queued; its next set-up shows the saved state.
class UiProgressBarController final : public platform::Component {
 public:
  using Bus = SystemEventManager<SystemEventType>;
  static constexpr float k_fillSeconds = 0.75f;
  // Real time between a level-up and the next level's empty bar.
  static constexpr double k_nextLevelBarDelay = 0.1;

  // The queue the orb's landing is heard on, one per game context (ContextSlot); a test owns its
  // own. Unset: the game root's.
  struct Services {
    std::function<Bus*()> eventBus;
  };

  UiProgressBarController() : platform::Component(platform::Ticks::None) {}

  platform::Handle<UiProgressBarWidget> _uiProgressBarWidget;
  platform::Handle<UiLevelLabelWidget> _uiLevelLabelWidget;
  platform::Handle<platform::UIButton> _popupButton;

  // points: the total points; levels: the total at which each level begins. A tap callback of none
  // keeps the earlier one. Shows the state at once.
  void Init(std::int32_t currentPoints, std::int32_t currentLevel, std::int32_t maxLevel, std::string maxText,
            std::map<std::int32_t, std::int32_t> levels, std::function<void()> onTap);
  void AddPoints(std::int32_t points);
  void OnArcaneOrbVFXCompleted(Bus::SystemEvent event);

  bool IsCurrentLevelMax() const { return _currentLevel >= _maxLevel; }
  bool IsNextLevelMax() const { return _currentLevel + 1 >= _maxLevel; }
  std::int32_t PointsRequiredToLevelUp() const { return RequiredForNextLevel() - RequiredForCurrentLevel(); }
  void OnTapProgressBar();

  std::int32_t CurrentLevel() const { return _currentLevel; }
  std::int32_t CurrentPoints() const { return _currentPoints; }
  std::int32_t AmountLeft() const { return _amountLeft; }
  std::size_t QueuedAmounts() const { return _newPointsQueue.size(); }
  bool WaitsForOrb() const { return _shouldDelay; }
  bool IsFilling() const { return !_hasAddPointTurnComplete; }

 protected:
  // Wires the popup button once the template has set it.
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  std::int32_t RequiredFor(std::int32_t level) const;
  std::int32_t RequiredForCurrentLevel() const;
  std::int32_t RequiredForNextLevel() const { return RequiredFor(_currentLevel + 1); }
  void SetCachedData();
  void UpdatePoints(std::int32_t amount);
  void OnLevelUpFillComplete();
  void Unsubscribe();
  platform::Routine WaitForPoints();
  platform::Routine ShowNextLevelBar(bool atMax, std::int32_t range);

  std::deque<std::int32_t> _newPointsQueue;
  bool _shouldDelay = false;
  bool _hasAddPointTurnComplete = true;
  std::int32_t _currentLevel = 0;
  std::int32_t _maxLevel = 0;
  std::map<std::int32_t, std::int32_t> _listOfLevels;
  std::string _maxTextLocalizationKey;
  std::int32_t _amountLeft = 0;
  std::int32_t _currentPoints = 0;
  std::function<void()> _onTapProgressBar;
  platform::RoutineHandle _waitRoutine;
  Bus* m_subscribedBus = nullptr;
};

// The template piece of a level-and-points bar (the level dialog's and the HUD's): a fill image, a
// count label and the level badge, under the parent at (x, y); the controller is on the bar's object.
UiProgressBarController& AddArcaneLevelBar(platform::GameObject& parent, float x, float y);

}  // namespace ashvale
