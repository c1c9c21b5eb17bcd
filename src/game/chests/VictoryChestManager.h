#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "core/ContextSlot.h"
#include "app/EventHandlerList.h"
#include "core/BoxedValue.h"
#include "core/DateTimeUtils.h"
#include "game/chests/VictoryChestServices.h"
#include "game/chests/VictoryChestVO.h"
#include "save/facade/SaveSet.h"

namespace ashvale {

class SaveData_PlayerData;

// The chest room: three slots of won chests, of which one at a time unlocks in real time; a ready
// chest is collected, a locked or unlocking one can be opened at once for its gem price or shortened
// by a video. Slots live in the player file ("VictoryChestsInventory"). Every change of a slot raises
// UpdatedChests; every step is reported as "reward_chests" of type "victory". Main thread only.
class VictoryChestManager {
 public:
  // The manager the calls reach: the game context's in use, else the process one.
  static VictoryChestManager& Current() { return ContextSlot<VictoryChestManager>::Current(); }
  // The process instance: every service at its default (as a game without the layers above).
  VictoryChestManager() = default;
  explicit VictoryChestManager(VictoryChestServices services) : m_services(std::move(services)) {}
  VictoryChestManager(const VictoryChestManager&) = delete;
  VictoryChestManager& operator=(const VictoryChestManager&) = delete;
  static constexpr std::array<std::int32_t, 2> CHEST_THRESHOLDS{199, 374};
  static constexpr std::int32_t chestCount = 3;
  static constexpr const char* k_chestType = "victory";

  // Raised after every change of a slot.
  static EventHandlerList<>& UpdatedChests();

  static bool FeatureIsActive();
  // Three new empty slots (developer reset).
  static void DeleteChestsInventory();
  static const std::array<VictoryChestVO, chestCount>& Inventory() { return Current().m_chestsInventory; }
  // The slot, or none for an index outside 0..2.
  static VictoryChestVO* Slot(std::int32_t index);

  // 0, 1 or 2 by the camp's healed land (above 199, above 374); 0 without home statistics.
  static std::int32_t GetCurrentTierIndex();
  // Into the lowest empty slot, locked; nothing (and no report) without a free slot. Not saved.
  static void AddNewChestToInventory(const std::string& prefabName);
  static bool IsThereFreeSpace();
  static std::int32_t NumberOfOccupiedSlots();

  static void OnLoad(const SaveData_PlayerData& record);
  static void OnSave(SaveData_PlayerData& record);

  // Some slot has started and is not ready yet.
  static bool IsUnlockingInProgress();
  static std::optional<std::int32_t> GetChestCurrentlyUnlocking();
  static bool CanStartUnlocking() { return !IsUnlockingInProgress(); }

  static void StartUnlocking(std::int32_t slotIndex);
  // Empties the slot and saves the player file, with the given records in the same transaction
  // (the delivered chest and its charge go with the emptied slot).
  static void CollectChest(std::int32_t slotIndex, bool isSkipped, SaveSet withRecords = {});
  // Empties the slot, reported; the caller saves.
  static void EmptyCollectedSlot(std::int32_t slotIndex, bool isSkipped);

  static void OnW2EForChestSlot(std::int32_t slotIndex);
  static void OnW2eSuccess(const std::string& tag, const BoxedValue& data);
  static void ChestIsNowReady();

  static std::string FormatTimeSpanWithUnits(TimeSpan span);
  static std::string FormatHours(TimeSpan span);

  static void Debug_ReduceUnlockTimeInUnlockingChest();

  // What the chests ask of the game, as the game root installed it (the defaults until then); the
  // chests, their screens and the win's chest offer read it from here.
  static const VictoryChestServices& Services() { return Current().m_services; }
  static void InstallServices(VictoryChestServices services) { Current().SetServices(std::move(services)); }
  // The services of this manager (its slots read them where they are).
  void SetServices(VictoryChestServices services) { m_services = std::move(services); }

 private:
  static void Report(const std::string& step, const VictoryChestVO& chest, std::int32_t cooldown);

  // The services first: the slots are made with them.
  VictoryChestServices m_services;
  std::array<VictoryChestVO, chestCount> m_chestsInventory{VictoryChestVO(m_services), VictoryChestVO(m_services),
                                                          VictoryChestVO(m_services)};
  // What the manager's source keeps per instance beyond the members above.
  ContextLocals m_locals;

 public:
  ContextLocals& Locals() { return m_locals; }
};

}  // namespace ashvale
