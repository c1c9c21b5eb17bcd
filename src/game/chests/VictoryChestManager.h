#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/EventHandlerList.h"
#include "assets/audio/SoundIds.h"
#include "core/BoxedValue.h"
#include "core/DateTimeUtils.h"
#include "game/chests/VictoryChestVO.h"
#include "save/facade/SaveSet.h"

namespace ashvale {

class Board;

class IPurchaseLimitService;
class MatchObjectDefinition;
class SaveData_PlayerData;
class W2EManager;

// What the victory chests ask of the game. The game installs them into the chest room at start-up
// (VictoryChestManager::InstallServices); until then the clock
// is the synchronised UTC time while the server time is known (else the device's), definitions come
// from the object definitions, the player file is built without a game root and saved through the
// save facade, the player is not in a home area, no dragon camp statistics exist and nothing is
// reported, played or asked of a purchase-limit or video service. Main thread only.
struct VictoryChestServices {
  // The board being played, where delivered chests go; unset or none: they are made off any board.
  std::function<Board*()> board;
  std::function<UtcDateTime()> now;
  std::function<std::shared_ptr<const MatchObjectDefinition>(std::string_view prefabName)> definition;
  // Saves the player file, together with the given records in the same transaction.
  std::function<void(SaveSet withRecords)> savePlayerData;
  // Saves what a chest delivered in a home area changed: the camp being played and the player file,
  // in one transaction; false when there is no camp to save (the caller then moves the chest into
  // the camp's bring-home rewards and saves them with the player file).
  std::function<bool()> saveCampAndPlayerData;
  std::function<bool()> inAHomeArea;
  // In a level away from the camp.
  std::function<bool()> inAwayLevel;
  // The camp's healed-land count; none without the camp's home statistics.
  std::function<std::optional<std::int32_t>()> homeHealedLand;
  std::function<bool()> unlockedRewardsYet;
  std::function<W2EManager*()> w2eManager;
  std::function<IPurchaseLimitService*()> purchaseLimits;
  std::function<std::string()> signedInPlayerId;
  // "reward_chests" (chest type, step, chest id, slot count, cool-down).
  std::function<void(const std::string& chestType, const std::string& step, const std::string& chestId,
                     std::int32_t slotCount, std::int32_t cooldown)>
      sendRewardChestEvent;
  // "gacha_limit" (key, remaining, status).
  std::function<void(const std::string& key, std::int32_t remaining, const std::string& status)> sendPurchaseLimitEvent;
  // "ui" (button, screen).
  std::function<void(const std::string& button, const std::string& screen)> sendUIEvent;
  std::function<void(SoundClipId)> playSound;
  // The level loot button shows its count when hidden.
  std::function<void()> showLevelLootButtonIfHidden;

  UtcDateTime Now() const;
  std::shared_ptr<const MatchObjectDefinition> Definition(std::string_view prefabName) const;
  void SavePlayerData(SaveSet withRecords = {}) const;
  bool InAHomeArea() const { return inAHomeArea && inAHomeArea(); }
  bool InAwayLevel() const { return inAwayLevel && inAwayLevel(); }
  W2EManager* W2E() const { return w2eManager ? w2eManager() : nullptr; }
  IPurchaseLimitService* PurchaseLimits() const { return purchaseLimits ? purchaseLimits() : nullptr; }
  std::string SignedInPlayerId() const { return signedInPlayerId ? signedInPlayerId() : std::string(); }
  void PlaySound(SoundClipId id) const {
    if (playSound) playSound(id);
  }
};

// The chest room: three slots of won chests, of which one at a time unlocks in real time; a ready
// chest is collected, a locked or unlocking one can be opened at once for its gem price or shortened
// by a video. Slots live in the player file ("VictoryChestsInventory"). Every change of a slot raises
// UpdatedChests; every step is reported as "reward_chests" of type "victory". Main thread only.
class VictoryChestManager {
 public:
  static constexpr std::array<std::int32_t, 2> CHEST_THRESHOLDS{199, 374};
  static constexpr std::int32_t chestCount = 3;
  static constexpr const char* k_chestType = "victory";

  // Raised after every change of a slot.
  static EventHandlerList<>& UpdatedChests();

  static bool FeatureIsActive();
  // Three new empty slots (developer reset).
  static void DeleteChestsInventory();
  static const std::array<VictoryChestVO, chestCount>& Inventory() { return chestsInventory; }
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

  // Empties the slots and the subscribers (tests).
  static void ResetForTests();

  // What the chests ask of the game, as the game root installed it (the defaults until then); the
  // chests, their screens and the win's chest offer read it from here.
  static const VictoryChestServices& Services() { return s_services; }
  static void InstallServices(VictoryChestServices services) { s_services = std::move(services); }
  static void ResetServices() { s_services = VictoryChestServices{}; }

 private:
  static void Report(const std::string& step, const VictoryChestVO& chest, std::int32_t cooldown);

  static inline std::array<VictoryChestVO, chestCount> chestsInventory{};
  static inline VictoryChestServices s_services;
};

}  // namespace ashvale
