/*
 * Decides what happens to dragons inside a home: the base class admits them as sleepers or
 * relaxers, and two strategies differ in how they let them out. Waking refills work capacity and
 * then either sends the dragon onto the board or turns it into a relaxer, which Update_Relaxers
 * may release later. The home's Sleepers, Relaxers and current sleeper are the shared state, and a
 * dragon that changes role is taken out of one list before it joins the other. The progress meter
 * is refreshed once the lists have settled.
 */
#include "game/creatures/MonsterBailiffs.h"

#include <algorithm>
#include <string>

#include "board/Board.h"
#include "board/BoardContext.h"
#include "board/DrawnObject.h"
#include "core/ErrorReporting.h"
#include "core/Globals.h"
#include "game/creatures/Component_MonsterHome.h"
#include "game/creatures/Monster.h"
#include "game/creatures/MonsterHomeManagerCalls.h"
#include "platform/engine/EngineLog.h"

namespace ashvale {
namespace {

constexpr float kRelaxerReleaseChancePerFrame = 0.05f;
constexpr float kShoutChance = 0.5f;

// The analytics error event, with the same line in the log.
void ReportError(std::string_view name, const std::string& message) {
  platform::EngineLog::LogWarning(std::string(name) + ": " + message);
  ErrorReporting::LogErrorToAnalytics(std::string(name), message, {}, nullptr);
}

bool LevelFinishedLoading(const Monster& monster) {
  return monster.Context().Services().CurrentLevelLoadComplete();
}

// Over a copy: each dragon's capacity is refilled with the bonus.
void RefreshAll(const std::vector<Monster*>& monsters, std::int32_t bonus) {
  for (Monster* monster : monsters) monster->RefreshWorkCapacity(bonus);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Common

void AMonsterBailiff::EnterHome(Monster& monster, HomeEnterReasonID reason, bool loadedFromSave) {
  Component_MonsterHome& home = Home();
  switch (reason) {
    case HomeEnterReasonID::Sleep:
      home.Sleepers.Add(monster);
      // Only a restored dragon can become the current sleeper here, and only as the first one in a
      // home that has an appointment. A second restored sleeper sees a count of 2 and leaves the
      // current one alone.
      if (loadedFromSave && home.Sleepers.Count() == 1 && home.HasAppointment()) home.SetCurrentSleeper(&monster);
      break;
    case HomeEnterReasonID::Relax:
      home.Relaxers.Add(monster);
      monster.Creatures().TryShowGameTip("Tip_DragonsChill");
      break;
    default:
      InvalidEntryReason(reason);
      break;
  }
  if (reason == HomeEnterReasonID::Sleep || reason == HomeEnterReasonID::Relax)
    monster.LogAdhoc(std::string(reason == HomeEnterReasonID::Sleep ? "went to sleep in " : "went to relax in ") +
                     (home.HomeObject() != nullptr ? home.HomeObject()->PrefabName() : std::string()) +
                     (loadedFromSave ? " (restored)" : ""));
  monster.SetHomeCurrentlyInside(&home);
  if (DrawnObject* object = home.HomeObject();
      object != nullptr && (reason == HomeEnterReasonID::Sleep || reason == HomeEnterReasonID::Relax))
    monster.SetInsideHome(*object, reason);
  monster.SetActiveState(false);
  // While a level is still loading, dragons enter without sound. The tween stop, the tips and the
  // video overlay also need a fresh entry, so a dragon restored after loading gets the sound
  // alone.
  const bool loaded = LevelFinishedLoading(monster);
  if (loaded) home.PlayEnterExitSound("SFX_MonsterEnterHome");
  if (!loadedFromSave && loaded) {
    monster.Context().Services().StopTweensOn(monster);
    home.ShowSleepGameTips();
    monster_home_manager_calls::UpdateMonsterHomeRewardedVideoOverlay(home.Creatures());
  }
}

void AMonsterBailiff::Update_Relaxers() {
  if (Monster::IsBoardAtOrOverActiveMonsterLimit(Home().Creatures())) return;
  // At 0.05 per call, a release comes after 20 calls on average. With forceEject false, the capped
  // strategy won't push another dragon off the board for it.
  if (Globals::Chance(kRelaxerReleaseChancePerFrame)) EjectARelaxer(false, false);
}

void AMonsterBailiff::FinishSpedUp(const std::function<void(bool)>& setSpedUp) {
  Component_MonsterHome& home = Home();
  // Both strategies end a sped-up wake here, after each sleeper has been sent out or made a
  // relaxer, so no dragon is still waiting in the list when it is cleared.
  home.Sleepers.Clear();
  home.SetCurrentSleeper(nullptr);
  // An empty std::function would throw when called, hence the test.
  if (setSpedUp) setSpedUp(false);
  home.UpdateProgressMeterPresence();
  home.ShowInfoText("Script/Info_BonusEnergy", "green");
}

void AMonsterBailiff::MaybeShoutHi(Monster& monster) {
  if (Globals::Chance(kShoutChance)) monster.Creatures().Shout(monster, "Hi");
}

// ---------------------------------------------------------------------------------------------
// The older strategy

std::int32_t LegacyMonsterBailiff::WakeAllSleepers() {
  Component_MonsterHome& home = Home();
  // The loop walks a snapshot, so exits can change Sleepers without upsetting the iteration.
  const std::vector<Monster*> sleepers = home.Sleepers.Snapshot();
  for (Monster* sleeper : sleepers) {
    sleeper->RefreshWorkCapacity(0);
    home.ExitHome(*sleeper, ExitMovement::SwoopToAnywhere, false);
  }
  home.Sleepers.Clear();
  home.SetCurrentSleeper(nullptr);
  home.UpdateProgressMeterPresence();
  return static_cast<std::int32_t>(sleepers.size());
}

void LegacyMonsterBailiff::WakeDragonAfterVideoReward(Monster& monster) {
  Component_MonsterHome& home = Home();
  // Read before the exit, which may change the current sleeper. A next sleeper is looked for only
  // when the woken dragon was the current one; otherwise the current sleep goes on.
  const bool wasCurrent = home.CurrentSleeper() == &monster;
  monster.RefreshWorkCapacity(0);
  home.ExitHome(monster, ExitMovement::SwoopToAnywhere, false);
  if (wasCurrent) {
    home.SetCurrentSleeper(nullptr);
    home.TrySetNextSleeper();
    home.UpdateProgressMeterPresence();
  }
  home.ShowInfoText("Script/Rewarded_Woke_Dragon_Name", "blue", monster.FirstName);
}

void LegacyMonsterBailiff::ForceDragonOutOfHome(Monster& monster, ExitMovement exitHomeMovement, bool setToWander,
                                                bool /*ignoreBoardLimit*/) {
  Component_MonsterHome& home = Home();
  // Relaxers leave without touching the current sleeper or the meter. A dragon in neither list is
  // ignored.
  if (home.Relaxers.Contains(monster)) {
    home.Relaxers.Remove(monster);
    home.ExitHome(monster, exitHomeMovement, setToWander);
    return;
  }
  if (!home.Sleepers.Contains(monster)) return;
  if (home.CurrentSleeper() == &monster) home.SetCurrentSleeper(nullptr);
  home.Sleepers.Remove(monster);
  home.ExitHome(monster, exitHomeMovement, setToWander);
  if (home.Sleepers.Empty()) home.UpdateProgressMeterPresence();
}

void LegacyMonsterBailiff::SpedUp_WakeAllDragons(const std::function<void(bool)>& setSpedUp) {
  Component_MonsterHome& home = Home();
  const std::vector<Monster*> sleepers = home.Sleepers.Snapshot();
  // The per-dragon bonus is worked out from the full sleeper count before anyone leaves, and the
  // cap applies to the sum: if the cap were 10, 8 plus 5 would give 10.
  const std::int32_t bonus =
      std::min(home.CalculateBonusWorkCapacityPerDragonForPurchaseWakeAll(static_cast<std::int32_t>(sleepers.size())) +
                   home.GetNewPlayerBonusEnergyForSingleDragon(),
               Component_MonsterHome::k_BONUS_WORK_CAPACITY_CAP_PER_DRAGON);
  RefreshAll(sleepers, bonus);
  std::int32_t position = 0;
  for (Monster* sleeper : sleepers) {
    ++position;
    // A sleeper comes out while its position is below the limit: four at most.
    if (position < Component_MonsterHome::MaxExitCountOnWake) {
      home.ExitHome(*sleeper, ExitMovement::SwoopToAnywhere, false);
    } else {
      // The rest stay in as relaxers. They have already had their refill, so they don't need to
      // sleep on, and Update_Relaxers can let them out one at a time.
      home.Sleepers.Remove(*sleeper);
      home.Relaxers.Add(*sleeper);
      if (DrawnObject* object = home.HomeObject()) sleeper->SetInsideHome(*object, HomeEnterReasonID::Relax);
    }
  }
  FinishSpedUp(setSpedUp);
}

Monster* LegacyMonsterBailiff::EjectARelaxer(bool /*tryShout*/, bool /*forceEject*/) {
  Component_MonsterHome& home = Home();
  Monster* chosen = nullptr;
  if (!home.Relaxers.TryGetFirstNonPlaceholder(chosen)) return nullptr;
  home.Relaxers.Remove(*chosen);
  home.ExitHome(*chosen, ExitMovement::SwoopNearby, true);
  MaybeShoutHi(*chosen);
  return chosen;
}

void LegacyMonsterBailiff::EjectAllMonstersWithoutRest() {
  Component_MonsterHome& home = Home();
  // No refill happens here, unlike in WakeAllSleepers: the dragons are sent out with the capacity
  // they had. Only the relaxers are set to wander.
  for (Monster* sleeper : home.Sleepers.Snapshot()) home.ExitHome(*sleeper, ExitMovement::SwoopToAnywhere, false);
  home.Sleepers.Clear();
  home.SetCurrentSleeper(nullptr);
  for (Monster* relaxer : home.Relaxers.Snapshot()) home.ExitHome(*relaxer, ExitMovement::SwoopToAnywhere, true);
  home.Relaxers.Clear();
  home.UpdateProgressMeterPresence();
}

void LegacyMonsterBailiff::SleeperDone() {
  Component_MonsterHome& home = Home();
  Monster* sleeper = home.CurrentSleeper();
  if (sleeper != nullptr) {
    sleeper->RefreshWorkCapacity(home.GetNewPlayerBonusEnergyForSingleDragon());
    home.Sleepers.Remove(*sleeper);
    // The limit is tested before this dragon is sent out; it is set to wander only if the board is
    // already over the limit.
    home.ExitHome(*sleeper, ExitMovement::OverlapHome, Monster::IsBoardOverActiveMonsterLimit(home.Creatures()));
  }
  home.SetCurrentSleeper(nullptr);
  home.UpdateProgressMeterPresence();
}

// ---------------------------------------------------------------------------------------------
// The capped strategy

void HardcapMonsterBailiff::InvalidEntryReason(HomeEnterReasonID reason) {
  ReportError(k_invalidEntryReasonError,
              "Unhandled HomeEnterReasonID in EnterHome: " + std::to_string(static_cast<std::int32_t>(reason)));
}

void HardcapMonsterBailiff::CheckInsideThisHome(const Monster& monster) const {
  // A mismatch is only reported; ForceDragonOutOfHome carries on and goes by the home's own lists.
  if (monster.HomeCurrentlyInside() != _componentMonsterHome)
    ReportError(k_invalidHomeError,
                "Trying to force a dragon out of a home that the Monster.HomeCurrentlyInside doesn't think it's in.");
}

void HardcapMonsterBailiff::SendToRelaxAndTeleport(Monster& monster) {
  if (monster.TrySendToRelax() != eSleepRelaxRequestResponse::HomeNotFound)
    monster.MonsterSleepBehaviourHandler().TeleportDragon(monster);
}

std::int32_t HardcapMonsterBailiff::WakeAllSleepers() {
  Component_MonsterHome& home = Home();
  const std::vector<Monster*> sleepers = home.Sleepers.Snapshot();
  for (Monster* sleeper : sleepers) {
    sleeper->RefreshWorkCapacity(0);
    // The board is asked again for each sleeper, since an earlier exit can take the last place.
    // With five sleepers and room for two, two come out and three become relaxers, and the method
    // still returns 5 because all of them were woken and refilled.
    if (Monster::CanExitOnToBoard(home.Creatures())) {
      home.ExitHome(*sleeper, ExitMovement::SwoopToAnywhere, false);
    } else {
      home.Sleepers.Remove(*sleeper);
      home.Relaxers.Add(*sleeper);
      if (DrawnObject* object = home.HomeObject()) sleeper->SetInsideHome(*object, HomeEnterReasonID::Relax);
    }
  }
  home.Sleepers.Clear();
  home.SetCurrentSleeper(nullptr);
  home.UpdateProgressMeterPresence();
  return static_cast<std::int32_t>(sleepers.size());
}

void HardcapMonsterBailiff::WakeDragonAfterVideoReward(Monster& monster) {
  Component_MonsterHome& home = Home();
  const bool wasCurrent = home.CurrentSleeper() == &monster;
  monster.RefreshWorkCapacity(0);
  if (Monster::CanExitOnToBoard(home.Creatures())) {
    home.ExitHome(monster, ExitMovement::SwoopToAnywhere, false);
  } else {
    home.Sleepers.Remove(monster);
    home.Relaxers.Add(monster);
    if (DrawnObject* object = home.HomeObject()) monster.SetInsideHome(*object, HomeEnterReasonID::Relax);
  }
  if (wasCurrent) {
    home.SetCurrentSleeper(nullptr);
    home.TrySetNextSleeper();
    home.UpdateProgressMeterPresence();
  }
  home.ShowInfoText("Script/Rewarded_Woke_Dragon_Name", "blue", monster.FirstName);
}

void HardcapMonsterBailiff::ForceDragonOutOfHome(Monster& monster, ExitMovement exitHomeMovement, bool setToWander,
                                                 bool ignoreBoardLimit) {
  Component_MonsterHome& home = Home();
  // A dragon counts as a sleeper only if it isn't a relaxer, so the branches below can tell the
  // two apart by one flag.
  const bool relaxer = home.Relaxers.Contains(monster);
  const bool sleeper = !relaxer && home.Sleepers.Contains(monster);
  if (!relaxer && !sleeper) {
    ReportError(k_invalidHomeError, "Trying to force a dragon out of a home that it's not in.");
    return;
  }
  CheckInsideThisHome(monster);
  if (sleeper && home.CurrentSleeper() == &monster) home.SetCurrentSleeper(nullptr);
  // ignoreBoardLimit lets a dragon out even onto a full board. Otherwise it is relocated for the
  // same reason it was in this home, so a sleeper goes on sleeping without a refill; the movement
  // and wander arguments then play no part.
  if (Monster::CanExitOnToBoard(home.Creatures()) || ignoreBoardLimit) {
    home.ExitHome(monster, exitHomeMovement, setToWander);
  } else if (relaxer) {
    home.Relaxers.Remove(monster);
    monster_home_manager_calls::RelocateToRandomHome(monster, HomeEnterReasonID::Relax, false);
  } else {
    home.Sleepers.Remove(monster);
    monster_home_manager_calls::RelocateToRandomHome(monster, HomeEnterReasonID::Sleep, false);
  }
  if (sleeper && home.Sleepers.Empty()) home.UpdateProgressMeterPresence();
}

void HardcapMonsterBailiff::SpedUp_WakeAllDragons(const std::function<void(bool)>& setSpedUp) {
  Component_MonsterHome& home = Home();
  const std::vector<Monster*> sleepers = home.Sleepers.Snapshot();
  const std::int32_t bonus =
      std::min(home.CalculateBonusWorkCapacityPerDragonForPurchaseWakeAll(static_cast<std::int32_t>(sleepers.size())) +
                   home.GetNewPlayerBonusEnergyForSingleDragon(),
               Component_MonsterHome::k_BONUS_WORK_CAPACITY_CAP_PER_DRAGON);
  RefreshAll(sleepers, bonus);
  // A negative cap would turn into a huge std::size_t and let every sleeper be chosen, so it is
  // raised to 0 first.
  const auto cap = static_cast<std::size_t>(std::max(0, Monster::MaxActiveMonsters(home.Creatures())));
  std::vector<Monster*> chosen;
  for (Monster* sleeper : sleepers) {
    if (chosen.size() < cap) {
      chosen.push_back(sleeper);
    } else {
      home.Sleepers.Remove(*sleeper);
      home.Relaxers.Add(*sleeper);
      if (DrawnObject* object = home.HomeObject()) sleeper->SetInsideHome(*object, HomeEnterReasonID::Relax);
    }
  }
  // Despite its name, room is how many places are missing: 4 chosen with 1 slot left gives 3, so
  // three low-energy dragons are asked for and sent to relax. At 0 or below nobody has to make
  // way.
  const std::int32_t room = static_cast<std::int32_t>(chosen.size()) - Monster::MonsterSlotsLeftBeforeCap(home.Creatures());
  if (room >= 1)
    for (Monster* tired : Monster::GetLowestEnergyDragons(static_cast<std::size_t>(room))) SendToRelaxAndTeleport(*tired);
  // Places have to be freed before this loop, because it sends the chosen dragons out without
  // asking CanExitOnToBoard.
  for (Monster* monster : chosen) home.ExitHome(*monster, ExitMovement::SwoopToAnywhere, false);
  FinishSpedUp(setSpedUp);
}

Monster* HardcapMonsterBailiff::EjectARelaxer(bool /*tryShout*/, bool forceEject) {
  Component_MonsterHome& home = Home();
  Monster* chosen = nullptr;
  if (!home.Relaxers.TryGetFirstNonPlaceholder(chosen)) return nullptr;
  if (!Monster::CanExitOnToBoard(home.Creatures())) {
    // The relaxer is returned though it stays inside, so a non-null result doesn't prove that a
    // dragon came out.
    if (!forceEject) return chosen;
    // One dragon is drawn at random from the lowest-energy group to make way, so it isn't always
    // the most tired one. If the group is empty, the relaxer still comes out.
    const std::vector<Monster*> tired = Monster::GetLowestEnergyDragons(LOWEST_STAMINA_SELECTION_AMOUNT);
    if (!tired.empty()) SendToRelaxAndTeleport(*Globals::RandomElement(tired));
  }
  home.Relaxers.Remove(*chosen);
  home.ExitHome(*chosen, ExitMovement::SwoopNearby, true);
  MaybeShoutHi(*chosen);
  return chosen;
}

void HardcapMonsterBailiff::EjectAllMonstersWithoutRest() {
  Component_MonsterHome& home = Home();
  const std::vector<Monster*> sleepers = home.Sleepers.Snapshot();
  // The list is emptied before relocation: clearing it afterwards could drop a dragon that had
  // been placed back in this home. The relaxers below follow the same order.
  home.Sleepers.Clear();
  home.SetCurrentSleeper(nullptr);
  for (Monster* sleeper : sleepers) {
    sleeper->SetHomeCurrentlyInside(nullptr);
    monster_home_manager_calls::RelocateToRandomHome(*sleeper, HomeEnterReasonID::Sleep, false);
  }
  const std::vector<Monster*> relaxers = home.Relaxers.Snapshot();
  home.Relaxers.Clear();
  for (Monster* relaxer : relaxers) {
    relaxer->SetHomeCurrentlyInside(nullptr);
    monster_home_manager_calls::RelocateToRandomHome(*relaxer, HomeEnterReasonID::Relax, false);
  }
  home.UpdateProgressMeterPresence();
}

void HardcapMonsterBailiff::SleeperDone() {
  Component_MonsterHome& home = Home();
  Monster* sleeper = home.CurrentSleeper();
  if (sleeper != nullptr) {
    sleeper->RefreshWorkCapacity(home.GetNewPlayerBonusEnergyForSingleDragon());
    home.Sleepers.Remove(*sleeper);
    // The finished sleeper has left Sleepers in either case. On a full board it waits inside as a
    // relaxer, already refilled, until it can be released.
    if (Monster::CanExitOnToBoard(home.Creatures())) {
      home.ExitHome(*sleeper, ExitMovement::OverlapHome, true);
    } else {
      home.Relaxers.Add(*sleeper);
      if (DrawnObject* object = home.HomeObject()) sleeper->SetInsideHome(*object, HomeEnterReasonID::Relax);
    }
  }
  home.SetCurrentSleeper(nullptr);
  home.UpdateProgressMeterPresence();
}

}  // namespace ashvale
