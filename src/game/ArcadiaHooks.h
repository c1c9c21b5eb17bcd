#pragma once

#include <cstdint>
#include <functional>

namespace ashvale {

class DrawnObject;

// What the game asks of the realm, which lives in a feature library above the game: the arcane
// power that the realm's orbs add when tapped, and reading the realm's record again after a cloud
// install. Until the realm fills them the power counts as at its maximum and nothing is earned.
struct ArcadiaHooks {
  std::function<bool()> arcanePowerAtMax;
  std::function<void(std::int32_t amount, DrawnObject& orb)> earnArcanePower;
  std::function<void()> reloadFromSave;
};

}  // namespace ashvale
