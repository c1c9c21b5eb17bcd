#pragma once

#include <memory>

#include "board/DeathReasonID.h"
#include "game/creatures/MonsterServices.h"

namespace ashvale {

class AMonsterBailiff;
class Component_MonsterHome;
class Monster;

// What a home, its strategies and the dragons' sleep behaviours ask of the homes' manager. They sit
// below the manager (it keeps the homes and picks their strategies), so they reach it through these calls,
// each of which forwards to the manager's own. Defined beside MonsterHomeManager.
namespace monster_home_manager_calls {

void AddHome(Component_MonsterHome& home);
void RemoveHome(Component_MonsterHome& home, DeathReasonID homeDestroyedReason);
bool IsRegistered(const Component_MonsterHome& home);
std::shared_ptr<AMonsterBailiff> GetBailiff(Component_MonsterHome& home);
Component_MonsterHome* GetBestHome();
Component_MonsterHome* FocusedHome();
void SetHomeFocus();
void UpdateMonsterHomeRewardedVideoOverlay(MonsterServices& services);
void RelocateToRandomHome(Monster& monster, HomeEnterReasonID reason, bool loadedFromSave);

}  // namespace monster_home_manager_calls
}  // namespace ashvale
