#pragma once

#include "game/PlayedBoard.h"
#include "platform/engine/Component.h"

namespace ashvale {

// The handlers of the level screen's buttons: the egg bank, the gacha shop and the timed offer of
// the second premium land; the competition boosters are gone and only report that.
class Component_UIButtonEventHandler final : public platform::Component {
 public:
  static constexpr const char* k_premiumLand2Id = "premium_land_2";
  // The second premium land's dialog offers the purchase above this total dragon power.
  static constexpr int k_premiumLand2DragonPower = 4;

  Component_UIButtonEventHandler() : platform::Component(platform::Ticks::None) {}

  void EggBankButton_Pressed();
  void GachaButton_Pressed();
  void Land2TimedOffer_Pressed();
  void BoosterShovel_Pressed();
  void BoosterBomb_Pressed();
  void BoosterSwapper_Pressed();

  // The board whose dragon power the premium land offer reads (the game's board in play unless the
  // HUD hands another).
  PlayedBoard Board;
};

}  // namespace ashvale
