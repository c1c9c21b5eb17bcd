#pragma once

#include <cstdint>
#include <functional>

namespace ashvale {

// What the no-purchase mode dialogs need of the game: the game-wide flag, whether purchases are
// allowed now (neither child mode nor the flag), the lock of the HUD's gem button, the essential
// save and the digit draw. The game fills them when it registers the dialogs; a missing one is
// skipped (a flag that cannot be read reads off, a draw that cannot be made draws 0).
struct NoPurchaseModeServices {
  std::function<bool()> noPurchaseModeOn;
  std::function<void(bool on)> setNoPurchaseModeOn;
  std::function<bool()> canMakePurchase;
  std::function<void()> refreshPurchaseLock;
  std::function<void()> saveEssentials;
  std::function<std::int32_t(std::int32_t min, std::int32_t max)> randomInt;
};

}  // namespace ashvale
