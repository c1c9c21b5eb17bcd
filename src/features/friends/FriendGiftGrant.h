#pragma once

#include <functional>
#include <string>
#include <vector>

#include "game/PlayedBoard.h"

namespace ashvale {

class DrawnObject;

// The gifts collected in the inbox reach the camp here: one loot orb of their objects, saved at once
// with the camp and the player data. The very first gift a player ever collects is the friend
// dragon; the mark that it was given is written in the same save as the orb (a player-data feature
// flag) and then in the engine's stored preference, so a restart between the two never grants a
// second friend dragon.
class FriendGiftGrant {
 public:
  static constexpr const char* kGiftEverKey = "AV_FRIEND_GIFT_EVER";
  static constexpr const char* kFriendDragonId = "Dragon_Friend_0";
  static constexpr const char* kGrantedKillPoint = "friend_gift.saved";

  // A gift was collected on this installation before (the preference or the saved flag).
  static bool GiftEverCollected();
  // Drops the gifts in one orb, marks the first gift when asked, saves; none when no gift makes an
  // object (then nothing is marked either).
  static DrawnObject* Grant(const std::vector<std::string>& giftIds, bool marksFirstGift);

  // How the orb is made and dropped (QVFriendUtils::DropGiftsInCamp unless set) and how the camp is
  // saved with it (the current level's board with the orb and the essential files, in one save,
  // unless set).
  static inline std::function<DrawnObject*(const std::vector<std::string>&)> DropGifts;
  // The board the gifts are made on (the friend screens' install sets it).
  static inline PlayedBoard GiftBoard;
  static inline std::function<void(DrawnObject*)> SaveWithOrb;
};

}  // namespace ashvale
