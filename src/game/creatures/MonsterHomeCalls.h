#pragma once

#include <cstdint>

#include "game/creatures/MonsterServices.h"
#include "platform/engine/Object.h"

namespace platform {
class GameObject;
}

namespace ashvale {

class Component_MonsterHome;
class DrawnObject;
class Monster;

// What the home's widgets (its sleep control and its sleeping bar) and the dragons' sleep behaviours
// ask of a home. They sit below the home (the home makes its widgets, the homes' manager picks the
// behaviour), so they reach it through these calls, each of which forwards to the home's own.
// Defined beside Component_MonsterHome.
namespace monster_home_calls {

// A checked handle to the home.
platform::Handle<Component_MonsterHome> HandleTo(Component_MonsterHome& home);
DrawnObject* HomeObject(const Component_MonsterHome& home);
// Any dragon sleeps or relaxes in the home.
bool HasOccupants(const Component_MonsterHome& home);
double SleepSeconds(const Component_MonsterHome& home);
bool HasAppointment(const Component_MonsterHome& home);
std::int64_t AppointmentSecondsLeft(const Component_MonsterHome& home);
std::int32_t WakeAllSleepers(Component_MonsterHome& home);
// The dragon a rewarded video would wake, and its waking once the video paid out.
Monster* GetBestMonster(const Component_MonsterHome& home);
void WakeDragonAfterVideoReward(Component_MonsterHome& home, Monster& monster);
// The home on the scene object, or none.
Component_MonsterHome* HomeOn(const platform::GameObject& holder);
void EnterHome(Component_MonsterHome& home, Monster& monster, HomeEnterReasonID reason, bool loadedFromSave);
float GetSleepSecondsLeftForAllOccupants(const Component_MonsterHome& home);

}  // namespace monster_home_calls
}  // namespace ashvale
