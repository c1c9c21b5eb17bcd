/*
 * Animates a level bar as points come in. Init sets the level table and the starting values;
 * AddPoints then queues amounts, and one routine, WaitForPoints, hands them to UpdatePoints one at
 * a time. It waits for the orb effect's event and for the fill before it to finish. An amount that
 * crosses a level fills the bar to its end, and OnLevelUpFillComplete carries the rest into the
 * next level. _hasAddPointTurnComplete and _shouldDelay are the two gates between these steps, so
 * each path through a fill must open the first again.
 */
#include "features/arcadia/UiProgressBarController.h"

#include <algorithm>
#include <utility>

#include "core/ContextSlot.h"
#include "features/arcadia/UiLevelLabelWidget.h"
#include "features/arcadia/UiProgressBarWidget.h"
#include "game/Game.h"
#include "game/widgets/TemplatePieces.h"
#include "platform/engine/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UIButton.h"

namespace ashvale {
namespace {

// The queue of the game context in use, else the process one.
std::function<UiProgressBarController::Bus*()>& InstalledBus() {
  return ContextSlot<UiProgressBarController::Services>::Current().eventBus;
}

UiProgressBarController::Bus* EventBus() {
  // An installed function decides alone, even when it returns null; the game's queue is used just
  // when none is installed.
  if (InstalledBus()) return InstalledBus()();
  Game* game = Game::Instance();
  return game ? &game->SystemEventManager() : nullptr;
}

UiProgressBarController::Bus::SystemEventListener OrbListener(UiProgressBarController* controller) {
  return UiProgressBarController::Bus::SystemEventListener::Bind<&UiProgressBarController::OnArcaneOrbVFXCompleted>(
      controller);
}

}  // namespace

void UiProgressBarController::Start() {
  if (platform::UIButton* button = _popupButton.Get())
    button->onClick().AddListener(platform::SerialEvent<>::Listener::Bind<&UiProgressBarController::OnTapProgressBar>(this));
}

void UiProgressBarController::OnTapProgressBar() {
  if (_onTapProgressBar) _onTapProgressBar();
}

void UiProgressBarController::OnEnable() {
  // Leaves any bus still held before taking the current one, so that enabling doesn't stack
  // subscriptions.
  Unsubscribe();
  m_subscribedBus = EventBus();
  if (m_subscribedBus) m_subscribedBus->Subscribe(SystemEventType::OnArcaneOrbVFXCompleted, OrbListener(this));
}

void UiProgressBarController::OnDisable() {
  Unsubscribe();
  // Drops unfinished work: the waiting routine, the queue and the carried points. The turn counts
  // as complete again, since a fill cut off here may not report its end and the next points would
  // wait for it.
  if (_waitRoutine) StopRoutine(_waitRoutine);
  _waitRoutine = {};
  _amountLeft = 0;
  _hasAddPointTurnComplete = true;
  _newPointsQueue.clear();
}

void UiProgressBarController::Unsubscribe() {
  // A queue that is gone (the game root ended before its HUD) has nothing to undo.
  if (m_subscribedBus && EventBus() == m_subscribedBus)
    m_subscribedBus->Unsubscribe(SystemEventType::OnArcaneOrbVFXCompleted, OrbListener(this));
  m_subscribedBus = nullptr;
}

std::int32_t UiProgressBarController::RequiredFor(std::int32_t level) const {
  const auto found = _listOfLevels.find(level);
  // A level missing from the table needs 0 points.
  return found == _listOfLevels.end() ? 0 : found->second;
}

std::int32_t UiProgressBarController::RequiredForCurrentLevel() const {
  // A level beyond the last one is read as the last, so the lookup stays within the reachable
  // levels.
  return RequiredFor(std::min(_currentLevel, _maxLevel));
}

void UiProgressBarController::Init(std::int32_t currentPoints, std::int32_t currentLevel, std::int32_t maxLevel,
                                   std::string maxText, std::map<std::int32_t, std::int32_t> levels,
                                   std::function<void()> onTap) {
  if (UiLevelLabelWidget* badge = _uiLevelLabelWidget.Get()) badge->ResetLevelBadgeRotationAndScale();
  _currentLevel = currentLevel;
  _maxLevel = maxLevel;
  _maxTextLocalizationKey = std::move(maxText);
  _listOfLevels = std::move(levels);
  const std::int32_t required = RequiredForCurrentLevel();
  // The table holds running totals, while _currentPoints counts within the level. With 100
  // required for this level, a total of 130 becomes 30; a total below 100 is kept as it is.
  _currentPoints = currentPoints < required ? currentPoints : currentPoints - required;
  // An empty handler keeps the one set before.
  if (onTap) _onTapProgressBar = std::move(onTap);
  SetCachedData();
}

void UiProgressBarController::SetCachedData() {
  if (UiProgressBarWidget* bar = _uiProgressBarWidget.Get()) {
    if (!IsCurrentLevelMax()) {
      bar->Setup({_currentPoints, PointsRequiredToLevelUp()});
    } else {
      // At the last level the bar is set to 1 of 1, which is full, and the maximum text then
      // replaces the count.
      bar->Setup({1, 1});
      bar->SetMaximumLabel(_maxTextLocalizationKey);
    }
  }
  if (UiLevelLabelWidget* badge = _uiLevelLabelWidget.Get()) badge->Setup(std::min(_currentLevel, _maxLevel));
}

void UiProgressBarController::AddPoints(std::int32_t points) {
  // A hidden bar keeps nothing: its next set-up shows the saved state.
  if (!gameObject().activeInHierarchy()) return;
  _newPointsQueue.push_back(points);
  // The first amount in an idle bar waits for the orb effect to arrive. While a fill is running,
  // the delay is left as it is.
  if (_newPointsQueue.size() == 1 && _hasAddPointTurnComplete) _shouldDelay = true;
  // A routine that is already waiting will pick up the new amount, so a second one is never
  // started beside it.
  if (!_waitRoutine) _waitRoutine = StartRoutine(WaitForPoints());
}

void UiProgressBarController::OnArcaneOrbVFXCompleted(Bus::SystemEvent) {
  _shouldDelay = false;
}

platform::Routine UiProgressBarController::WaitForPoints() {
  while (!_newPointsQueue.empty()) {
    co_await platform::WaitUntil{[this] { return !_shouldDelay && _hasAddPointTurnComplete; }};
    // The queue may have been emptied during the wait, and front() on an empty deque is undefined.
    if (_newPointsQueue.empty()) break;
    const std::int32_t amount = _newPointsQueue.front();
    _newPointsQueue.pop_front();
    UpdatePoints(amount);
    // With the queue drained, the next amount has to wait for an orb event of its own.
    if (_newPointsQueue.empty()) _shouldDelay = true;
  }
  // Clearing the handle lets the next AddPoints start a new routine.
  _waitRoutine = {};
}

void UiProgressBarController::UpdatePoints(std::int32_t amount) {
  if (IsCurrentLevelMax()) return;
  _hasAddPointTurnComplete = false;
  _amountLeft += amount;
  UiProgressBarWidget* bar = _uiProgressBarWidget.Get();
  const std::int32_t range = PointsRequiredToLevelUp();
  const std::int32_t required = RequiredForCurrentLevel();
  const std::int32_t next = RequiredForNextLevel();
  // Compares totals. With 100 required for this level, 250 for the next, 120 gathered and 50
  // added, 100 + 50 + 120 = 270 reaches 250. The bar fills to its end and 20 are left for the next
  // level.
  if (required + _amountLeft + _currentPoints >= next) {
    _amountLeft = required + _currentPoints + _amountLeft - next;
    if (bar)
      bar->IncreaseFill(_currentPoints, range, range, k_fillSeconds, [this] { OnLevelUpFillComplete(); }, 0.0f,
                        IsNextLevelMax());
    else
      OnLevelUpFillComplete();
    return;
  }
  if (bar)
    bar->IncreaseFill(_currentPoints, _currentPoints + _amountLeft, range, k_fillSeconds,
                      [this] { _hasAddPointTurnComplete = true; }, 0.0f, IsNextLevelMax());
  else
    _hasAddPointTurnComplete = true;
  // The points are counted at once, while the fill is still moving; its callback just ends the
  // turn. _amountLeft goes back to 0 so that they aren't added twice.
  _currentPoints += _amountLeft;
  _amountLeft = 0;
}

void UiProgressBarController::OnLevelUpFillComplete() {
  _currentPoints = 0;
  _currentLevel += 1;
  const bool atMax = IsCurrentLevelMax();
  // Points beyond the last level are dropped.
  if (atMax) {
    _amountLeft = 0;
    _hasAddPointTurnComplete = true;
  } else if (_amountLeft < 1) {
    _hasAddPointTurnComplete = true;
  } else {
    // Adds nothing new; it spends the _amountLeft carried over. With 20 left and a next level
    // further off than that, the bar goes from 0 to 20; a larger rest levels up again.
    UpdatePoints(0);
  }
  if (UiLevelLabelWidget* badge = _uiLevelLabelWidget.Get()) {
    badge->SetLevelLabel(_currentLevel);
    badge->PlayLevelUpAnimation();
  }
  // Level state and range are passed by value, so the delayed routine works with those of this
  // level-up. An inactive object starts no routine.
  if (gameObject().activeInHierarchy()) (void)StartRoutine(ShowNextLevelBar(atMax, PointsRequiredToLevelUp()));
}

platform::Routine UiProgressBarController::ShowNextLevelBar(bool atMax, std::int32_t range) {
  co_await platform::WaitForSecondsRealtime{k_nextLevelBarDelay};
  // The bar is fetched after the wait, because it may be gone by then.
  UiProgressBarWidget* bar = _uiProgressBarWidget.Get();
  if (!bar) co_return;
  if (!atMax)
    bar->Setup({0, range});
  else
    bar->SetMaximumLabel(_maxTextLocalizationKey);
}

// The bar of the level dialog and of the HUD: a fill image, a count label and the level badge,
// under the parent at (x, y); its controller is on the bar's object.
UiProgressBarController& AddArcaneLevelBar(platform::GameObject& parent, float x, float y) {
  platform::GameObject& barObject = template_pieces::EngineChild(parent, "ProgressBar", x, y, 500.0f, 60.0f);
  platform::GameObject& fill = template_pieces::EngineChild(barObject, "Fill", 0.0f, 0.0f, 500.0f, 60.0f);
  auto* image = fill.AddComponent<platform::Image>();
  // The fill is drawn as a part of the image, which the bar widget changes as points arrive.
  image->SetType(platform::Image::Type::Filled);
  auto* widget = barObject.AddComponent<UiProgressBarWidget>();
  widget->_progressBarFill = image;
  // A label with text: the bar writes its count there.
  widget->_progressBarLabel =
      template_pieces::EngineChild(barObject, "Label", 0.0f, 0.0f, 400.0f, 50.0f).AddComponent<platform::TextLabel>("0/0");
  platform::GameObject& badgeObject = template_pieces::EngineChild(barObject, "LevelBadge", -290.0f, 0.0f, 90.0f, 90.0f);
  // Added before the badge widget, whose Awake looks for an animator on the same object.
  badgeObject.AddComponent<platform::Animator>();
  auto* badge = badgeObject.AddComponent<UiLevelLabelWidget>();
  platform::GameObject& icon = template_pieces::EngineChild(badgeObject, "Icon", 0.0f, 0.0f, 90.0f, 90.0f);
  icon.AddComponent<platform::Image>();
  (void)template_pieces::EngineChild(icon, "Rotation", 0.0f, 0.0f, 90.0f, 90.0f);
  // The icon has the "Rotation" object as its first child, which is the one
  // ResetLevelBadgeRotationAndScale turns upright.
  badge->_iconSprite = &icon;
  badge->_levelLabel = template_pieces::EngineChild(badgeObject, "Level", 0.0f, 0.0f, 90.0f, 60.0f).AddComponent<platform::TextLabel>();
  auto* controller = barObject.AddComponent<UiProgressBarController>();
  controller->_uiProgressBarWidget = widget;
  controller->_uiLevelLabelWidget = badge;
  return *controller;
}

}  // namespace ashvale
