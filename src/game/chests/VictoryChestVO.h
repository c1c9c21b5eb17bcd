#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/DateTimeUtils.h"
#include "game/chests/VictoryChestServices.h"

namespace ashvale {

class SaveData_VictoryChest;

enum class VictoryChestState : std::int32_t { Empty = 0, Locked = 1, Unlocking = 2, Ready = 3 };

std::string_view VictoryChestStateName(VictoryChestState state);

// One slot of the chest room: which chest it holds ("Empty" for none), since when it unlocks (the
// chest clock's UTC time; moved back by video discounts) and whether unlocking has started. Ready is
// not stored: it follows from the clock, so a chest turns ready while the game is closed. The unlock
// time and price come from the chest's object definition. Main thread only.
class VictoryChestVO {
 public:
  static constexpr std::string_view k_Empty = k_emptyChestSlotName;

  // An empty slot as of now, on the chest room's clock and definitions (kept by the slot).
  explicit VictoryChestVO(const VictoryChestServices& services);

  std::string m_chestPrefabName{k_Empty};
  UtcDateTime m_timeUnlockStarted{};
  bool m_hasStartedUnlocking = false;

  VictoryChestState GetState() const;
  bool IsNotEmpty() const { return m_chestPrefabName != k_Empty; }
  // Not empty and started, ready or not.
  bool IsUnlocking() const { return IsNotEmpty() && m_hasStartedUnlocking; }
  bool IsReady() const;

  // Now minus the unlock start.
  TimeSpan TimeSinceUnlockStarted() const;
  // The chest's unlock seconds; 0 for a chest without a definition or a timed unlock.
  TimeSpan TimeToUnlockFromDefinition() const;
  // Unlock time minus elapsed, in whole seconds cut toward zero, never below 0.
  std::int32_t TimeToUnlockInSeconds() const;
  std::string GetFormattedTimeRemaining() const;
  // Elapsed over unlock time: 0 at the start, 1 when ready, above 1 afterwards (1 for a chest that
  // needs no time).
  double GetRemainingTimePercentage() const;
  // The chest's gems to open it at once (0 without a definition).
  std::int32_t GemCost() const;
  // The chest's display name ("" without a definition).
  std::string DisplayName() const;

  // Started, as of now; the player file is saved.
  void StartUnlocking();
  void SetEmpty();
  // Moves the start back by the seconds when unlocking has started, and saves the player file.
  void ApplyDiscountedTime(std::int32_t seconds);
  SaveData_VictoryChest ToSaveData() const;

 private:
  const VictoryChestServices* m_services;
};

// The slot a saved chest describes, its time read from the UTC file time.
VictoryChestVO ToVictoryChestVO(const SaveData_VictoryChest& saved, const VictoryChestServices& services);

}  // namespace ashvale
