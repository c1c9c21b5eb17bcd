/*
 * Keeps a floating two-button panel tied to one home through a handle and carries out its buttons.
 * Each frame it first moves to the home's board object, then works out afresh which buttons are
 * enabled. The press handlers do not consult those flags; they look the home up again themselves,
 * as it may have gone since the last frame.
 */
#include "game/creatures/Component_DragonSleepControl.h"

#include <algorithm>
#include <cmath>

#include "board/DrawnObject.h"
#include "game/creatures/Monster.h"
#include "game/creatures/MonsterHomeCalls.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

namespace ashvale {

void Component_DragonSleepControl::AttachTo(Component_MonsterHome& home) {
  _target = monster_home_calls::HandleTo(home);
  transform().SetLocalScale(SCALE);
}

void Component_DragonSleepControl::Update() {
  UpdatePosition();
  UpdateEnabledState();
}

void Component_DragonSleepControl::UpdatePosition() {
  Component_MonsterHome* home = _target.Get();
  const DrawnObject* object = home != nullptr ? monster_home_calls::HomeObject(*home) : nullptr;
  // Destroying the panel does not end the frame's work: Update still goes on to
  // UpdateEnabledState, which therefore tests the home for null again.
  if (object == nullptr) {
    engine().Destroy(&gameObject());
    return;
  }
  const platform::Vector3 at = object->Root().transform().position();
  transform().SetPosition({at.x + PositionOffset.x, at.y + PositionOffset.y, at.z + PositionOffset.z});
}

void Component_DragonSleepControl::UpdateEnabledState() {
  const Component_MonsterHome* home = _target.Get();
  m_wakeEnabled = home != nullptr && monster_home_calls::HasOccupants(*home);
  m_forceSleepingEnabled = !GetNonSleepers().empty();
}

std::vector<Monster*> Component_DragonSleepControl::GetNonSleepers() {
  std::vector<Monster*> awake;
  for (const auto& handle : Monster::Monsters())
    if (Monster* monster = handle.Get(); monster != nullptr && monster->MonsterState != MonsterStateID::Sleep)
      awake.push_back(monster);
  return awake;
}

void Component_DragonSleepControl::OnWake() {
  Component_MonsterHome* home = _target.Get();
  if (home == nullptr) return;
  DrawnObject* object = monster_home_calls::HomeObject(*home);
  // Dragons on their way to this home stop where they are.
  for (const auto& handle : Monster::Monsters()) {
    Monster* monster = handle.Get();
    if (monster == nullptr || !monster->InAHome() || monster->ActionTarget() != object) continue;
    // A dragon already inside is left alone here; WakeAllSleepers below deals with the sleepers.
    if (monster->HomeCurrentlyInside() == nullptr) monster->SetToIdle();
  }
  const double sleep = monster_home_calls::SleepSeconds(*home);
  // Measured before the wake, so the event reports the rest as it stood at the press: a 336 s
  // sleep with 100 s left gives 236.
  const std::int32_t elapsed =
      monster_home_calls::HasAppointment(*home)
          ? static_cast<std::int32_t>(
                std::llround(sleep - static_cast<double>(monster_home_calls::AppointmentSecondsLeft(*home))))
          : 0;
  const std::int32_t woken = monster_home_calls::WakeAllSleepers(*home);
  MonsterServices& services = MonsterServices::For(monster_home_calls::HomeObject(*home));
  if (object != nullptr) services.PlaySoundAt("SFX_ForceDragonsWakeUp", object->Root().transform().position());
  services.TryShowGameTip("Tip_WakeTest_WakeButton");
  services.SendManualWakeEvent(woken, elapsed);
}

void Component_DragonSleepControl::OnForceSleeping() {
  // Collected before the first ForceSleep, so the event's count is of those awake at the press.
  const std::vector<Monster*> awake = GetNonSleepers();
  for (Monster* monster : awake) monster->ForceSleep();
  const Component_MonsterHome* home = _target.Get();
  // Sending to sleep covers the whole level and works without a home; just the sound needs its
  // position.
  DrawnObject* object = home != nullptr ? monster_home_calls::HomeObject(*home) : nullptr;
  MonsterServices& services = MonsterServices::For(object);
  if (object != nullptr) services.PlaySoundAt("SFX_ForceDragonsGoToSleep", object->Root().transform().position());
  services.TryShowGameTip("Tip_WakeTest_SendToSleepButton");
  services.SendManualSleepEvent(static_cast<std::int32_t>(awake.size()));
}

}  // namespace ashvale
