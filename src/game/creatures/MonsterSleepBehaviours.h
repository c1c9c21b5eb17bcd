#pragma once

#include "game/creatures/MonsterServices.h"

namespace ashvale {

class Component_MonsterHome;
class Monster;

// The capped dragon's sleep rules: sleep when no work capacity is left; relax only while the board
// holds more active dragons than the cap, and then go into the home at once. Homes are the
// registered homes, the best being the one with the least sleep left for all its occupants.
class HardCapMonsterSleepBehaviour final : public AMonsterSleepBehaviourHandler {
 public:
  static constexpr std::string_view k_maxDragonsFeedback = "Dialogs/Max_Concurrent_Dragons_Feedback_1";

  eSleepRelaxRequestResponse TrySleepBehaviour(Monster& monster) override;
  eSleepRelaxRequestResponse TrySendToSleep(Monster& monster) override;
  eSleepRelaxRequestResponse TrySendToRelax(Monster& monster) override;
  void TeleportDragon(Monster& monster) override;

 private:
  static eSleepRelaxRequestResponse SendToBestHome(Monster& monster, HomeEnterReasonID reason);
};

// The older dragon's sleep rules: sleep when no work capacity is left; while the board is full,
// relax a third of the time. Homes are the board's objects of the dragon-house category.
class LegacyMonsterSleepBehaviour final : public AMonsterSleepBehaviourHandler {
 public:
  static constexpr std::string_view k_noHomesWarning = "Monster could not find any Monster Homes in this level!";
  static constexpr std::string_view k_teleportError =
      "This method should never be called if using LegacySleepBehaviourHandler";

  eSleepRelaxRequestResponse TrySleepBehaviour(Monster& monster) override;
  eSleepRelaxRequestResponse TrySendToSleep(Monster& monster) override;
  eSleepRelaxRequestResponse TrySendToRelax(Monster& monster) override;
  // Never called in this pair: raises a logic error.
  void TeleportDragon(Monster& monster) override;
};


}  // namespace ashvale
