/*
 * Holds the three chest slots and carries each chest from won to collected. The static methods
 * work on the manager that Current returns, and those given an index do nothing for an empty or
 * out-of-range slot. AddNewChestToInventory fills a slot, StartUnlocking starts its timer, a
 * rewarded video may shorten it, and CollectChest reports, empties, saves and then notifies.
 * Screens learn of changes through UpdatedChests, while OnLoad and OnSave copy the slots from and
 * to the player record.
 */
#include "game/chests/VictoryChestManager.h"

#include <chrono>
#include <memory>
#include <utility>

#include "app/AshvaleAppConfig.h"
#include "board/data/MatchObjectDefinition.h"
#include "core/GlobalsSceneUtils.h"
#include "core/ITimerService.h"
#include "core/QVDate.h"
#include "core/QVTaskExtensions.h"
#include "core/TermTable.h"
#include "core/TextFormat.h"
#include "economy/rewards/W2EManager.h"
#include "save/facade/QVSaveLoad.h"
#include "save/records/SaveData_PlayerData.h"
#include "save/records/SaveData_VictoryChest.h"
#include "ui/localisation/ScriptLocalization.h"

namespace ashvale {
namespace {

// A localised unit format with the number; a broken translation gives the number alone.
std::string Unit(std::string_view term, long long value) { return TermTable::Format(term, value); }

}  // namespace


// ---------------------------------------------------------------------------------------------
// Inventory

EventHandlerList<>& VictoryChestManager::UpdatedChests() { return Current().Locals().Get<EventHandlerList<>>(); }

bool VictoryChestManager::FeatureIsActive() { return AshvaleAppConfig::RETENTION_CHESTS_ENABLED(); }

void VictoryChestManager::DeleteChestsInventory() {
  Current().m_chestsInventory = {VictoryChestVO(Current().m_services), VictoryChestVO(Current().m_services), VictoryChestVO(Current().m_services)};
}

VictoryChestVO* VictoryChestManager::Slot(std::int32_t index) {
  if (index < 0 || index >= chestCount) return nullptr;
  return &Current().m_chestsInventory[static_cast<std::size_t>(index)];
}

std::int32_t VictoryChestManager::GetCurrentTierIndex() {
  const VictoryChestServices& services = VictoryChestManager::Services();
  const std::optional<std::int32_t> healed = services.homeHealedLand ? services.homeHealedLand() : std::nullopt;
  if (!healed) return 0;
  std::int32_t tier = 0;
  // The comparison is strict: 199 gives tier 0, 200 gives 1, 374 still gives 1 and 375 gives 2.
  for (std::int32_t threshold : CHEST_THRESHOLDS)
    if (*healed > threshold) ++tier;
  return tier;
}

void VictoryChestManager::AddNewChestToInventory(const std::string& prefabName) {
  VictoryChestVO* free = nullptr;
  for (VictoryChestVO& slot : Current().m_chestsInventory) {
    if (!slot.IsNotEmpty()) {
      free = &slot;
      break;
    }
  }
  if (!free) return;
  VictoryChestVO added(Current().m_services);
  added.m_chestPrefabName = prefabName;
  // Reported before the move below takes the chest's content. The occupied count sent therefore
  // leaves this chest out: the first chest into an empty room is sent with 0.
  Report("received", added, -1);
  *free = std::move(added);
  UpdatedChests().Invoke();
  GlobalsSceneUtils::LogEngineMessage("[QUORVANE] Victory Chest: Added chest");
}

bool VictoryChestManager::IsThereFreeSpace() { return NumberOfOccupiedSlots() < chestCount; }

std::int32_t VictoryChestManager::NumberOfOccupiedSlots() {
  std::int32_t occupied = 0;
  for (const VictoryChestVO& slot : Current().m_chestsInventory)
    if (slot.IsNotEmpty()) ++occupied;
  return occupied;
}

// ---------------------------------------------------------------------------------------------
// Save binding

void VictoryChestManager::OnLoad(const SaveData_PlayerData& record) {
  // Entries beyond the third are ignored, and with a shorter list the remaining slots keep what
  // they held before the load.
  const std::size_t count = std::min<std::size_t>(record.victoryChestsInventory.size(), chestCount);
  for (std::size_t i = 0; i < count; ++i)
    Current().m_chestsInventory[i] = ToVictoryChestVO(SaveData_VictoryChest(record.victoryChestsInventory[i]), Current().m_services);
  UpdatedChests().Invoke();
}

// Writes one entry per slot, empty ones included, so that a chest's place in the list remains its
// slot index for OnLoad.
void VictoryChestManager::OnSave(SaveData_PlayerData& record) {
  record.victoryChestsInventory.clear();
  for (const VictoryChestVO& slot : Current().m_chestsInventory) record.victoryChestsInventory.push_back(slot.ToSaveData().Export());
}

// ---------------------------------------------------------------------------------------------
// Unlocking and collecting

bool VictoryChestManager::IsUnlockingInProgress() { return GetChestCurrentlyUnlocking().has_value(); }

std::optional<std::int32_t> VictoryChestManager::GetChestCurrentlyUnlocking() {
  for (std::int32_t i = 0; i < chestCount; ++i) {
    const VictoryChestVO& slot = Current().m_chestsInventory[static_cast<std::size_t>(i)];
    // A started chest that has turned ready no longer counts, so it does not keep another one from
    // starting. If several match, the lowest index is returned.
    if (slot.IsUnlocking() && !slot.IsReady()) return i;
  }
  return std::nullopt;
}

void VictoryChestManager::StartUnlocking(std::int32_t slotIndex) {
  VictoryChestVO* slot = Slot(slotIndex);
  if (!slot || !slot->IsNotEmpty()) return;
  slot->StartUnlocking();
  UpdatedChests().Invoke();
  Report("unlock_started", *slot, -1);
}

void VictoryChestManager::EmptyCollectedSlot(std::int32_t slotIndex, bool isSkipped) {
  VictoryChestVO* slot = Slot(slotIndex);
  if (!slot || !slot->IsNotEmpty()) return;
  // Must come before SetEmpty, since the report reads the chest's name and remaining time and
  // counts the slot as still occupied.
  Report(isSkipped ? "unlock_skipped" : "collected", *slot, slot->TimeToUnlockInSeconds());
  slot->SetEmpty();
}

void VictoryChestManager::CollectChest(std::int32_t slotIndex, bool isSkipped, SaveSet withRecords) {
  VictoryChestVO* slot = Slot(slotIndex);
  if (!slot || !slot->IsNotEmpty()) return;
  // The slot is emptied first so that the save can already hold it empty beside the given records;
  // listeners are told only after the save.
  EmptyCollectedSlot(slotIndex, isSkipped);
  VictoryChestManager::Services().SavePlayerData(std::move(withRecords));
  UpdatedChests().Invoke();
}

// Leaves the slot itself unchanged. The index travels boxed as the data of the video request and
// comes back to OnW2eSuccess, which does the shortening.
void VictoryChestManager::OnW2EForChestSlot(std::int32_t slotIndex) {
  VictoryChestVO* slot = Slot(slotIndex);
  if (!slot || !slot->IsNotEmpty()) return;
  Report("rewarded_click", *slot, -1);
  if (W2EManager* manager = VictoryChestManager::Services().W2E())
    (void)manager->TryPlayW2EVideo(W2EFeature::ChestRoom, slot->GemCost(), BoxedValue::Box<std::int32_t>(slotIndex),
                                   &VictoryChestManager::OnW2eSuccess);
}

void VictoryChestManager::OnW2eSuccess(const std::string& /*tag*/, const BoxedValue& data) {
  const std::int32_t* index = data.As<std::int32_t>();
  // The slot is looked up afresh, since its chest may have been collected in the meantime; data of
  // another type gives no slot and ends the call.
  VictoryChestVO* slot = index ? Slot(*index) : nullptr;
  if (!slot || !slot->IsNotEmpty()) return;
  const std::int32_t remaining = slot->TimeToUnlockInSeconds();
  Report("rewarded_skip", *slot, remaining);
  W2EManager* manager = VictoryChestManager::Services().W2E();
  const std::int32_t discounted = manager ? manager->GetDiscountedTimeInSeconds(W2EFeature::ChestRoom, remaining) : remaining;
  // With 3600 seconds left and a discounted time of 2700, the cut is 900. Without a manager both
  // values are equal, the cut is 0 and the slot stays as it is.
  const std::int32_t cut = remaining - discounted;
  if (cut <= 0) return;
  slot->ApplyDiscountedTime(cut);
  UpdatedChests().Invoke();
}

void VictoryChestManager::ChestIsNowReady() { UpdatedChests().Invoke(); }

// ---------------------------------------------------------------------------------------------
// Time texts

std::string VictoryChestManager::FormatTimeSpanWithUnits(TimeSpan span) { return ChestTimeText(span); }

// Whole hours only, cut off rather than rounded: 119 minutes give 1.
std::string VictoryChestManager::FormatHours(TimeSpan span) {
  return Unit("Script/Time_Hour_Unit", std::chrono::duration_cast<std::chrono::hours>(span).count());
}

void VictoryChestManager::Debug_ReduceUnlockTimeInUnlockingChest() {
  const UtcDateTime now = VictoryChestManager::Services().Now();
  for (VictoryChestVO& slot : Current().m_chestsInventory) {
    if (!slot.IsUnlocking()) continue;
    // Backdates the start so that 30 seconds remain: for a chest of 3 hours it becomes 2 hours, 59
    // minutes and 30 seconds ago.
    slot.m_timeUnlockStarted = now - slot.TimeToUnlockFromDefinition() + std::chrono::seconds(30);
  }
}

void VictoryChestManager::Report(const std::string& step, const VictoryChestVO& chest, std::int32_t cooldown) {
  const VictoryChestServices& services = VictoryChestManager::Services();
  if (services.sendRewardChestEvent)
    services.sendRewardChestEvent(k_chestType, step, chest.m_chestPrefabName, NumberOfOccupiedSlots(), cooldown);
}

}  // namespace ashvale
