#include "game/creatures/Component_DragonSleepControl.h"

#include <algorithm>
#include <cmath>

#include "board/DrawnObject.h"
#include "game/creatures/Component_MonsterHome.h"
#include "game/creatures/Monster.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

namespace ashvale {

void Component_DragonSleepControl::AttachTo(Component_MonsterHome& home) {
  _target = platform::Handle<Component_MonsterHome>(&home);
  transform().SetLocalScale(SCALE);
}

void Component_DragonSleepControl::Update() {
  UpdatePosition();
  UpdateEnabledState();
}

void Component_DragonSleepControl::UpdatePosition() {
  Component_MonsterHome* home = _target.Get();
  const DrawnObject* object = home != nullptr ? home->HomeObject() : nullptr;
  if (object == nullptr) {
    engine().Destroy(&gameObject());
    return;
  }
  const platform::Vector3 at = object->Root().transform().position();
  transform().SetPosition({at.x + PositionOffset.x, at.y + PositionOffset.y, at.z + PositionOffset.z});
}

void Component_DragonSleepControl::UpdateEnabledState() {
  const Component_MonsterHome* home = _target.Get();
  m_wakeEnabled = home != nullptr && (!home->Sleepers.Empty() || !home->Relaxers.Empty());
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
  DrawnObject* object = home->HomeObject();
  // Dragons on their way to this home stop where they are.
  for (const auto& handle : Monster::Monsters()) {
    Monster* monster = handle.Get();
    if (monster == nullptr || !monster->InAHome() || monster->ActionTarget() != object) continue;
    if (monster->HomeCurrentlyInside() == nullptr) monster->SetToIdle();
  }
  const double sleep = home->SleepSeconds();
  const std::int32_t elapsed =
      home->HasAppointment() ? static_cast<std::int32_t>(std::llround(sleep - static_cast<double>(home->AppointmentSecondsLeft())))
                             : 0;
  const std::int32_t woken = home->WakeAllSleepers();
  MonsterServices& services = MonsterServices::For(home->HomeObject());
  if (object != nullptr) services.PlaySoundAt("SFX_ForceDragonsWakeUp", object->Root().transform().position());
  services.TryShowGameTip("Tip_WakeTest_WakeButton");
  services.SendManualWakeEvent(woken, elapsed);
}

void Component_DragonSleepControl::OnForceSleeping() {
  const std::vector<Monster*> awake = GetNonSleepers();
  for (Monster* monster : awake) monster->ForceSleep();
  const Component_MonsterHome* home = _target.Get();
  MonsterServices& services = MonsterServices::For(home != nullptr ? home->HomeObject() : nullptr);
  if (home != nullptr && home->HomeObject() != nullptr)
    services.PlaySoundAt("SFX_ForceDragonsGoToSleep", home->HomeObject()->Root().transform().position());
  services.TryShowGameTip("Tip_WakeTest_SendToSleepButton");
  services.SendManualSleepEvent(static_cast<std::int32_t>(awake.size()));
}

}  // namespace ashvale
