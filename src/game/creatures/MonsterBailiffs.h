#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

#include "game/creatures/AMonsterBailiff.h"
#include "game/creatures/MonsterServices.h"

namespace ashvale {

// The older strategy: woken dragons always come out onto the board.
class LegacyMonsterBailiff final : public AMonsterBailiff {
 public:
  using AMonsterBailiff::AMonsterBailiff;

  std::int32_t WakeAllSleepers() override;
  void WakeDragonAfterVideoReward(Monster& monster) override;
  void ForceDragonOutOfHome(Monster& monster, ExitMovement exitHomeMovement, bool setToWander,
                            bool ignoreBoardLimit) override;
  void SpedUp_WakeAllDragons(const std::function<void(bool)>& setSpedUp) override;
  Monster* EjectARelaxer(bool tryShout, bool forceEject) override;
  void EjectAllMonstersWithoutRest() override;
  void SleeperDone() override;
};

// The capped strategy: no more dragons come out than the active-dragon cap allows; the others stay
// inside as relaxers, and dragons over the cap are sent into homes at once.
class HardcapMonsterBailiff final : public AMonsterBailiff {
 public:
  static constexpr std::size_t LOWEST_STAMINA_SELECTION_AMOUNT = 5;
  static constexpr std::string_view k_invalidHomeError = "INVALID_DRAGON_HOME";
  static constexpr std::string_view k_invalidEntryReasonError = "DRAGON_INVALID_HOME_ENTRY_REASON";

  using AMonsterBailiff::AMonsterBailiff;

  std::int32_t WakeAllSleepers() override;
  void WakeDragonAfterVideoReward(Monster& monster) override;
  void ForceDragonOutOfHome(Monster& monster, ExitMovement exitHomeMovement, bool setToWander,
                            bool ignoreBoardLimit) override;
  void SpedUp_WakeAllDragons(const std::function<void(bool)>& setSpedUp) override;
  Monster* EjectARelaxer(bool tryShout, bool forceEject) override;
  void EjectAllMonstersWithoutRest() override;
  void SleeperDone() override;

 protected:
  void InvalidEntryReason(HomeEnterReasonID reason) override;

 private:
  // The dragon is sent to relax and, unless no home was found, teleported into it.
  static void SendToRelaxAndTeleport(Monster& monster);
  void CheckInsideThisHome(const Monster& monster) const;
};

}  // namespace ashvale
