#pragma once

#include <cstdint>
#include <functional>

#include "game/creatures/MonsterServices.h"

namespace ashvale {

class Component_MonsterHome;
class Monster;

// The strategy that runs one home's rules: who leaves, who enters, and what happens when a sleep
// ends or is bought off. The home keeps the lists and the timer; the bailiff moves dragons between
// them and onto the board. The strategies and the base's own steps are defined in MonsterBailiffs.
class AMonsterBailiff {
 public:
  using ExitMovement = HomeExitMovementID;

  explicit AMonsterBailiff(Component_MonsterHome& home) : _componentMonsterHome(&home) {}
  virtual ~AMonsterBailiff() = default;

  // The number of sleepers there were.
  virtual std::int32_t WakeAllSleepers() = 0;
  virtual void WakeDragonAfterVideoReward(Monster& monster) = 0;
  virtual void ForceDragonOutOfHome(Monster& monster, ExitMovement exitHomeMovement, bool setToWander,
                                    bool ignoreBoardLimit) = 0;
  // After a paid speed-up; setSpedUp writes the home's flag.
  virtual void SpedUp_WakeAllDragons(const std::function<void(bool)>& setSpedUp) = 0;
  virtual void Update_Relaxers();
  // The dragon that came out (or was chosen), or none.
  virtual Monster* EjectARelaxer(bool tryShout, bool forceEject) = 0;
  virtual void EjectAllMonstersWithoutRest() = 0;
  virtual void SleeperDone() = 0;
  virtual void EnterHome(Monster& monster, HomeEnterReasonID reason, bool loadedFromSave);

 protected:
  Component_MonsterHome& Home() const { return *_componentMonsterHome; }
  // What both strategies do once the home's lists are changed by a paid wake.
  void FinishSpedUp(const std::function<void(bool)>& setSpedUp);
  // A dragon that came out shouts hello half of the time.
  static void MaybeShoutHi(Monster& monster);
  // An entry reason other than Sleep or Relax was given.
  virtual void InvalidEntryReason(HomeEnterReasonID /*reason*/) {}

  Component_MonsterHome* _componentMonsterHome;
};

}  // namespace ashvale
