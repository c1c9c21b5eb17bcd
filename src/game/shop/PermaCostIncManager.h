#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "save/records/SaveData_Purchase.h"

namespace ashvale {

// The permanent price increase per increment tag: every purchase of a catalogue item with a permanent
// increment adds it to the item's tag, and the item's price carries the tag's total. The static calls
// reach the manager in use (the game context's, else the process one, which the game's root adopts);
// a new one has no totals. Its record sits in the player data. Main thread only.
class PermaCostIncManager {
 public:
  using Increments = SaveData_PermaCostIncs::Increments;

  PermaCostIncManager();

  // The total of the tag; 0 for a tag never bought.
  static std::int32_t GetIncrementValue(const std::string& tag);
  // Adds the amount to the tag's total, held to the int32 range.
  static void ItemPurchasedWithIncrementTag(const std::string& tag, std::int32_t amount);

  // A record whose dictionary is the live one.
  static SaveData_PermaCostIncs GetSaveDataObject();
  // The record's dictionary becomes the live one; a record without one leaves the totals as they are.
  static void InitFromSaveData(const SaveData_PermaCostIncs& record);

  // Installs the owner of the player data's part.
  static void InstallPlayerDataHook();
  // No totals (a new process, a save replaced whole).
  static void Reset();

 private:
  static std::shared_ptr<Increments>& Live();

  std::shared_ptr<Increments> m_live;
};

}  // namespace ashvale
