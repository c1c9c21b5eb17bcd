#pragma once

#include <functional>

#include "board/CustomCallServices.h"

namespace platform {
class GameObject;
}

namespace ashvale {

class DrawnObject;

// What the game asks of the live event's wishing well, which lives in a feature library above the
// game (a member of the root's feature hooks). Each member left unset answers as a level without a
// well: nothing can be thrown in, there
// is no well object, no wish runs (a wish counts as expired), the event's item shop is locked, no
// confirmation is shown and the scene exit has nothing to clean up.
struct WishingWellHooks {
  // The object dragged over an occupant that carries the well, and its drop.
  std::function<bool(DrawnObject& occupant, DrawnObject& item)> canThrow;
  std::function<bool(DrawnObject& occupant, DrawnObject& item)> tryThrow;
  // The scene object of the board's well (effects aimed at the well fly there).
  std::function<platform::GameObject*()> wellObject;
  // The player is in the playable level of an event with a wishing well.
  std::function<bool()> inWishingWellEventLevel;
  std::function<bool()> eventHasWishingWell;
  std::function<bool(const BoonWish& wish)> isWishExpired;
  std::function<bool()> isEventItemShopUnlocked;
  std::function<void(BoonPurchaseConfirmation confirmation)> showBoonPurchaseConfirmation;
  // The well's tap call.
  std::function<void()> wellTapped;
  std::function<void()> sceneExitCleanup;
};

}  // namespace ashvale
