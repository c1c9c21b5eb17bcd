/*
 * Drives an arcane fog area from locked to cleared. The fog goal decides between the locked and
 * unlocked looks, and a tap is raised as a system event that the subscribed areas hear, so that
 * one opens its tooltip while the others close theirs. On a completed goal the tap leads through
 * the dialog, UnlockStep and the lock animation to Unfog, each step started by the end of the one
 * before. Init has to supply the goal, group and map before the area can subscribe or show its
 * state.
 */
#include "board/Component_ArcaneFogArea.h"

#include "board/Board.h"
#include "board/BoardContext.h"
#include "board/Cell.h"
#include "board/DrawnObject.h"
#include "board/FogServices.h"
#include "core/SystemEventsDataModels.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/GameObject.h"
#include "ui/anim/StateAnimation.h"
#include "platform/ui/TextLabel.h"

namespace ashvale {

std::vector<std::function<void(FogGroupID)>>& Component_ArcaneFogArea::OnFogUnlocked() {
  static std::vector<std::function<void(FogGroupID)>> listeners;
  return listeners;
}

BoardSystemEventListener Component_ArcaneFogArea::Listener() {
  // Subscribing and unsubscribing both build their listener here, so both name the same object and
  // method.
  return BoardSystemEventListener::Bind<&Component_ArcaneFogArea::OnArcaneFogTapped>(this);
}

// The area hears the game's events once it belongs to a fog map (its board's context), while enabled.
void Component_ArcaneFogArea::OnEnable() {
  if (OwnerMap()) Subscribe();
}

void Component_ArcaneFogArea::OnDisable() {
  // An area disabled before it ever subscribed leaves here, without asking for its board's
  // context.
  if (!m_subscribed) return;
  m_subscribed = false;
  Context().Services().UnsubscribeSystemEvent(SystemEventType::OnArcaneFogTapped, Listener());
}

void Component_ArcaneFogArea::Subscribe() {
  if (m_subscribed) return;
  m_subscribed = true;
  Context().Services().SubscribeSystemEvent(SystemEventType::OnArcaneFogTapped, Listener());
}

bool Component_ArcaneFogArea::Init(FogGroupID group, FogMap& map) {
  DrawnObject* own = gameObject().GetComponent<DrawnObject>();
  // The drawn object may sit on a parent, and that parent may still be inactive at this point.
  if (!own) own = gameObject().GetComponentInParent<DrawnObject>(platform::IncludeInactive::Yes);
  m_drawnObject = own;
  TakeGoalAndGroup(group, map);
  // OnEnable may have run before there was a map and skipped subscribing; this catches up, and
  // m_subscribed prevents a second subscription.
  if (isActiveAndEnabled()) Subscribe();
  m_requiredLevelText = m_fogGoal ? std::to_string(m_fogGoal->FogGoalLevelCount()) : std::string();
  if (platform::TextLabel* label = _requiredLevelText.Get()) label->SetText(m_requiredLevelText);
  UpdateVisualState();
  return true;
}

bool Component_ArcaneFogArea::GoalIsComplete() const {
  // An area without a goal counts as incomplete, so it stays locked. Tapped relies on this when it
  // reads m_fogGoal after a true result.
  return m_fogGoal && m_fogGoal->FogGoalComplete();
}

std::string Component_ArcaneFogArea::CurrentState() const {
  const StateAnimation* animation = _stateAnimation.Get();
  return animation ? animation->CurrentState() : std::string();
}

void Component_ArcaneFogArea::Play(const char* state) {
  if (StateAnimation* animation = _stateAnimation.Get()) animation->PlayState(state);
}

void Component_ArcaneFogArea::UpdateVisualState() {
  Play(GoalIsComplete() ? k_stateUnlocked : k_stateLocked);
}

void Component_ArcaneFogArea::GoalComplete() {
  if (isKeyedFog || !GoalIsComplete()) return;
  UpdateVisualState();
  Context().Fog().OnArcaneFogIsUnlockable(*this);
}

void Component_ArcaneFogArea::EnableFogAreaVisibility() {
  SetIndicatorVisible(true);
  if (DrawnObject* area = m_drawnObject.Get()) area->Root().SetActive(true);
}

void Component_ArcaneFogArea::DisableFogAreaVisibility() {
  SetIndicatorVisible(false);
  if (DrawnObject* area = m_drawnObject.Get()) area->Root().SetActive(false);
}

bool Component_ArcaneFogArea::IsUnfoggedAndNonNull(std::int32_t x, std::int32_t y) const {
  const Board* board = GetBoard();
  const Cell* cell = board ? board->GetCell(x, y) : nullptr;
  // No fog is tested here: the cell only has to exist on the board and not be decoration.
  return cell && !cell->IsDecor;
}

void Component_ArcaneFogArea::Tapped() {
  // Taps are ignored during the lock animation, which would otherwise let the dialog open a second
  // time.
  if (CurrentState() == k_stateLockAnimation) return;
  const bool complete = GoalIsComplete();
  Context().Services().RaiseSystemEvent(
      SystemEventType::OnArcaneFogTapped,
      BoxedValue::Box(SystemEventsDataModels::OnArcadiaFogTappedData(static_cast<std::int32_t>(m_fogGroup), !complete)));
  if (complete) {
    // The dialog may outlive the area, so its callback holds a handle and does nothing once the
    // area is gone.
    const platform::Handle<Component_ArcaneFogArea> self(this);
    Context().Fog().OpenArcaneFogUnlockedDialog(m_fogGoal->FogGoalLevelCount(), [self] {
      if (Component_ArcaneFogArea* area = self.Get()) area->UnlockStep();
    });
    return;
  }
  // The event raised above is also meant for this area's own handler; if that has already started
  // the tooltip, it is not started again.
  if (!m_tooltipRoutine.IsRunning()) {
    Play(k_stateTooltip);
    StartTooltipRoutine();
  }
}

void Component_ArcaneFogArea::StartTooltipRoutine() {
  m_tooltipRoutine = StartRoutine(HideTooltipAfterDelay());
}

void Component_ArcaneFogArea::StopTooltipRoutine() {
  if (m_tooltipRoutine.IsRunning()) StopRoutine(m_tooltipRoutine);
  m_tooltipRoutine = {};
}

platform::Routine Component_ArcaneFogArea::HideTooltipAfterDelay() {
  co_await platform::WaitForSecondsRealtime{k_tooltipHideDelay};
  // The goal may have been completed during the wait, so the state is chosen afresh instead of
  // going back to locked.
  UpdateVisualState();
  m_tooltipRoutine = {};
}

void Component_ArcaneFogArea::OnArcaneFogTapped(BoardSystemEvent event) {
  const auto* data = event.Data.As<SystemEventsDataModels::OnArcadiaFogTappedData>();
  if (!data) {
    platform::EngineLog::LogError("Incorrect data for OnArcaneFogTapped system event callback");
    return;
  }
  if (data->IsLocked && data->FogGroupID == static_cast<std::int32_t>(m_fogGroup)) {
    // The old wait is dropped so that the full delay starts over: with a second tap after 3 s the
    // tooltip closes at 8 s, not at 5 s.
    StopTooltipRoutine();
    Play(k_stateTooltip);
    StartTooltipRoutine();
    return;
  }
  if (!GoalIsComplete()) {
    // Another area was tapped: this one's tooltip closes.
    StopTooltipRoutine();
    Play(k_stateLocked);
  } else if (CurrentState() != k_stateLockAnimation) {
    // Playing this state during the lock animation would cut off the animation whose end starts
    // the clearing.
    Play(k_stateUnlocked);
  }
}

void Component_ArcaneFogArea::UnlockStep() {
  FogServices& fog = Context().Fog();
  if (fog.TomeTipEverShown(k_tipRelicFog))
    if (const DrawnObject* area = m_drawnObject.Get()) fog.PlayFogUnlockCinematic({area->X(), area->Y(), area->Z()});
  // The end of the lock animation's transform tween starts the clearing.
  if (StateAnimation* animation = _stateAnimation.Get()) {
    const platform::Handle<Component_ArcaneFogArea> self(this);
    animation->PlayState(k_stateLockAnimation, false, false, [self] {
      if (Component_ArcaneFogArea* area = self.Get()) area->LockAnimationEndCallback();
    });
  }
  // The list is copied so that a listener may add or remove entries while it is being called. The
  // listeners are told without waiting for the lock animation to end.
  const auto listeners = OnFogUnlocked();
  for (const auto& listener : listeners)
    if (listener) listener(m_fogGroup);
}

void Component_ArcaneFogArea::LockAnimationEndCallback() {
  Unfog();
}

void Component_ArcaneFogArea::Unfog() {
  StartClearing();
  FogServices& fog = Context().Fog();
  const DrawnObject* area = m_drawnObject.Get();
  fog.PlaySound(FogSoundId::SFX_FogAreaCompleted,
                area ? platform::Vector3{area->X(), area->Y(), 0.0f} : platform::Vector3{});
  fog.SendFogUnlockEvent("Arcadia_" + FogGroupIDName(m_fogGoal ? m_fogGoal->FogGoalGroup() : m_fogGroup));
}

void Component_ArcaneFogArea::DEBUG_UnfogInstantly() {
  // Only the clearing starts here; the sound and the unlock event of Unfog are left out.
  StartClearing();
}

}  // namespace ashvale
