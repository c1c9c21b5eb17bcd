/*
 * Decides whether a dragon goes to a home to sleep or relax, and to which home, under two sets of
 * rules. A request checks work capacity first, then the active-dragon limit, finds a home and
 * hands it to the dragon through SetHomeAsTarget. After that the dragon's own state update walks
 * it there, unless the capped rules teleport it in at once. The handlers keep no state of their
 * own: what they decide is stored in the dragon, and TeleportDragon reads it back from there, so a
 * send has to succeed before a teleport.
 */
#include "game/creatures/MonsterSleepBehaviours.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "board/Board.h"
#include "board/BoardContext.h"
#include "board/BoardRegistries.h"
#include "board/DrawnObject.h"
#include "board/data/CategoryID.h"
#include "core/DebugSwitches.h"
#include "core/Globals.h"
#include "game/creatures/Monster.h"
#include "game/creatures/MonsterHomeCalls.h"
#include "game/creatures/MonsterHomeManagerCalls.h"
#include "platform/engine/EngineLog.h"

namespace ashvale {
namespace {

constexpr std::string_view kMaxDragonsParticles = "ParticleRoot_MaxDragonsReached";

// The board's objects of the dragon-house category; none (with the warning) when the category has no
// entry.
const std::vector<platform::Handle<DrawnObject>>* HouseObjects(const Monster& monster) {
  const auto* houses = monster.Registries().categoryObjects.Find(CategoryID::MonsterHouse);
  if (houses == nullptr)
    platform::EngineLog::LogWarning(std::string(LegacyMonsterSleepBehaviour::k_noHomesWarning));
  return houses;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The capped dragon

eSleepRelaxRequestResponse HardCapMonsterSleepBehaviour::TrySleepBehaviour(Monster& monster) {
  // A placeholder counts as sent although nothing happens to it, so the caller looks for no other
  // action.
  if (monster.IsPlaceholder()) return eSleepRelaxRequestResponse::Success;
  // Lack of work capacity is tested before the limit, so a spent dragon on an overfull board goes
  // to sleep rather than to relax.
  if (monster.m_workCapacityLeft < 1 || DEBUG::ForceAllMonstersToSleep) {
    const eSleepRelaxRequestResponse response = TrySendToSleep(monster);
    if (response == eSleepRelaxRequestResponse::Success && Monster::IsBoardOverActiveMonsterLimit(monster.Creatures()))
      TeleportDragon(monster);
    return response;
  }
  // With capacity left and the board within its limit, ValueNotSet tells the caller that no home
  // was asked for, as opposed to HomeNotFound, where one was sought in vain.
  if (!Monster::IsBoardOverActiveMonsterLimit(monster.Creatures()) && !DEBUG::ForceAllMonstersToRelax)
    return eSleepRelaxRequestResponse::ValueNotSet;
  const eSleepRelaxRequestResponse response = TrySendToRelax(monster);
  if (response == eSleepRelaxRequestResponse::Success) TeleportDragon(monster);
  return response;
}

eSleepRelaxRequestResponse HardCapMonsterSleepBehaviour::SendToBestHome(Monster& monster, HomeEnterReasonID reason) {
  if (monster.IsPlaceholder()) return eSleepRelaxRequestResponse::Success;
  Component_MonsterHome* home = monster_home_manager_calls::GetBestHome();
  DrawnObject* object = home != nullptr ? monster_home_calls::HomeObject(*home) : nullptr;
  if (object == nullptr) return eSleepRelaxRequestResponse::HomeNotFound;
  // The carried item is let go before the home becomes the action target, and not when no home was
  // found.
  monster.TryForceDropCarriedItem(false);
  monster.SetHomeAsTarget(*object, reason);
  return eSleepRelaxRequestResponse::Success;
}

eSleepRelaxRequestResponse HardCapMonsterSleepBehaviour::TrySendToSleep(Monster& monster) {
  return SendToBestHome(monster, HomeEnterReasonID::Sleep);
}

eSleepRelaxRequestResponse HardCapMonsterSleepBehaviour::TrySendToRelax(Monster& monster) {
  return SendToBestHome(monster, HomeEnterReasonID::Relax);
}

void HardCapMonsterSleepBehaviour::TeleportDragon(Monster& monster) {
  if (monster.IsPlaceholder()) return;
  // The home is the action target that SendToBestHome has just set.
  DrawnObject* target = monster.ActionTarget();
  Component_MonsterHome* home = target != nullptr ? monster_home_calls::HomeOn(target->gameObject()) : nullptr;
  MonsterServices& services = monster.Creatures();
  services.ShowInfoText(monster, services.LocalisedTerm(k_maxDragonsFeedback), "blue");
  // Read before the dragon enters the home, so the particles and the sound play where it stood on
  // the board.
  const platform::Vector3 at = monster.Root().transform().position();
  if (home != nullptr)
    monster_home_calls::EnterHome(
        *home, monster,
        monster.MonsterState == MonsterStateID::Sleep ? HomeEnterReasonID::Sleep : HomeEnterReasonID::Relax, false);
  monster.Context().Services().AddLoopedParticlesAt(kMaxDragonsParticles, at, {});
  services.PlaySoundAt("SFX_UnSummonDragon", at);
}

// ---------------------------------------------------------------------------------------------
// The older dragon

eSleepRelaxRequestResponse LegacyMonsterSleepBehaviour::TrySleepBehaviour(Monster& monster) {
  if (monster.m_workCapacityLeft >= 1 && !DEBUG::ForceAllMonstersToSleep) {
    // The chance is drawn only when the board is at or over its limit; the capped rules above wait
    // until it is over.
    if ((Monster::IsBoardAtOrOverActiveMonsterLimit(monster.Creatures()) && Globals::Chance(Monster::k_relaxChanceWhenBoardTooFullOfMonsters)) ||
        DEBUG::ForceAllMonstersToRelax)
      return monster.TrySendToRelax();
    return eSleepRelaxRequestResponse::ValueNotSet;
  }
  const eSleepRelaxRequestResponse response = TrySendToSleep(monster);
  // The filler is picked here because the autonomous choice returns without one in a home area
  // when camp autonomy is off.
  if (response != eSleepRelaxRequestResponse::Success) monster.PickFillerAction();
  return response;
}

eSleepRelaxRequestResponse LegacyMonsterSleepBehaviour::TrySendToSleep(Monster& monster) {
  const auto* houses = HouseObjects(monster);
  if (houses == nullptr) return eSleepRelaxRequestResponse::HomeNotFound;
  DrawnObject* best = nullptr;
  float bestSeconds = 0.0f;
  for (const auto& handle : *houses) {
    DrawnObject* object = handle.Get();
    const Component_MonsterHome* home = object != nullptr ? monster_home_calls::HomeOn(object->gameObject()) : nullptr;
    if (home == nullptr) continue;
    const float seconds = monster_home_calls::GetSleepSecondsLeftForAllOccupants(*home);
    // The least total wins and a tie is settled by a coin flip. With totals of 40, 25 and 25
    // seconds, the second home replaces the first, and the third replaces the second half of the
    // time.
    if (best == nullptr || seconds < bestSeconds || (seconds == bestSeconds && Globals::CoinFlip())) {
      best = object;
      bestSeconds = seconds;
    }
  }
  if (best == nullptr) return eSleepRelaxRequestResponse::HomeNotFound;
  monster.SetHomeAsTarget(*best, HomeEnterReasonID::Sleep);
  return eSleepRelaxRequestResponse::Success;
}

eSleepRelaxRequestResponse LegacyMonsterSleepBehaviour::TrySendToRelax(Monster& monster) {
  const auto* houses = HouseObjects(monster);
  if (houses == nullptr || houses->empty()) return eSleepRelaxRequestResponse::HomeNotFound;
  // One draw decides: if the drawn object is gone or has no home on it, the request fails without
  // trying another.
  DrawnObject* object = Globals::RandomElement(*houses).Get();
  if (object == nullptr || !object->Verify() || monster_home_calls::HomeOn(object->gameObject()) == nullptr)
    return eSleepRelaxRequestResponse::HomeNotFound;
  monster.SetHomeAsTarget(*object, HomeEnterReasonID::Relax);
  return eSleepRelaxRequestResponse::Success;
}

void LegacyMonsterSleepBehaviour::TeleportDragon(Monster& /*monster*/) {
  throw std::logic_error(std::string(k_teleportError));
}

}  // namespace ashvale
