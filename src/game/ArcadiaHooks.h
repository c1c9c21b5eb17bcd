#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace ashvale {

class DrawnObject;

// What the game asks of the realm, which lives in a feature library above the game: the arcane
// power that the realm's orbs add when tapped, and reading the realm's record again after a cloud
// install, opening an arcane chest and taking season rewards. Until the realm fills them the power counts as at its
// maximum, nothing is earned and a chest's tap finds no pack system.
struct ArcadiaHooks {
  std::function<bool()> arcanePowerAtMax;
  std::function<void(std::int32_t amount, DrawnObject& orb)> earnArcanePower;
  std::function<void()> reloadFromSave;
  // Opens the tapped arcane chest; false when the realm has no pack system.
  std::function<bool(DrawnObject& chest)> openArcanePack;
  // Opens the realm's shop on its gem tab, after the not-enough-gems dialog (which it replaces) or
  // from the HUD; unset: the next gem shop of the place is used.
  std::function<void(bool fromCannotAfford)> openGemShop;
  // Sends a season reward of amount objects of the definition to the realm and counts them for its
  // call to action; false when none could be sent. Unset: nothing is sent.
  std::function<bool(const std::string& definition, std::int32_t amount, const std::string& seasonId)> sendSeasonReward;
};

}  // namespace ashvale
