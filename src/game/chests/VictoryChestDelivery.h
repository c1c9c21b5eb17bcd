#pragma once

#include <cstdint>
#include <optional>

#include "board/data/SaveData_DrawnObject.h"

namespace ashvale {

class MatchObjectDefinition;

// How a chest leaves the room: free once it is ready, or for its gem price at once.
enum class VictoryChestPayment { Free, Gems };

// Hands a collected victory chest to the player as the chest object itself, already paid for, so
// opening it on the board costs nothing: in a home area it jumps from the screen centre onto a free
// cell (or into a loot orb when the board is full); elsewhere it goes, wrapped in a loot orb, into
// the camp's bring-home rewards. The emptied slot, the gems charged and the chest delivered are saved
// as ONE transaction (with the camp in a home area, with the bring-home file elsewhere), so a crash
// can neither lose a paid chest nor keep it in the room as well. Main thread only.
class VictoryChestDelivery {
 public:
  static constexpr const char* k_impactParticles = "ParticleRoot_ShopBuyImpact";
  static constexpr const char* k_orbLabelTerm = "Script/Level_OrbChestLabel";

  // Delivers the chest of the slot and empties it (reported "collected", or "unlock_skipped" when
  // paid). A payment in gems is checked against the wallet first: when it cannot be paid the
  // not-enough-gems flow runs and nothing changes. False when nothing was delivered: an empty slot,
  // a chest without an object definition, or gems the wallet cannot pay.
  static bool CollectChest(std::int32_t slotIndex, VictoryChestPayment payment);

  // The board record of a new chest object with its tap cost paid; none when it cannot be made.
  static std::optional<SaveData_DrawnObject> CreateChestRecord(const MatchObjectDefinition& definition);
  // The record of a loot orb from the victory chests that carries the object, with the chest label.
  static std::optional<SaveData_DrawnObject> CreateOrbRecord(const SaveData_DrawnObject& carried);
};

}  // namespace ashvale
