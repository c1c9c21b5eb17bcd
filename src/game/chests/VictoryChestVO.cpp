/*
 * Holds one chest slot and derives its state from a prefab name, a started flag and a start time.
 * Ready is never stored: it follows from comparing the clock with the definition's unlock time, so
 * a chest ripens without being touched. Starting and discounting change the stored fields and
 * save, and the last two functions convert a slot to and from its saved record.
 */
#include "game/chests/VictoryChestVO.h"

#include <chrono>
#include <cmath>
#include <limits>

#include "board/data/MatchObjectDefinition.h"
#include "board/data/OnTapBehaviorDefinition.h"
#include "save/records/SaveData_VictoryChest.h"

namespace ashvale {

std::string_view VictoryChestStateName(VictoryChestState state) {
  switch (state) {
    case VictoryChestState::Empty: return "Empty";
    case VictoryChestState::Locked: return "Locked";
    case VictoryChestState::Unlocking: return "Unlocking";
    case VictoryChestState::Ready: return "Ready";
  }
  return "Empty";
}

// Keeps the address of the services, so they must outlive the slot.
VictoryChestVO::VictoryChestVO(const VictoryChestServices& services)
    : m_timeUnlockStarted(services.Now()), m_services(&services) {}

// The order matters. The start time is also set on slots that have not started, so IsReady means
// something only after the flag has been tested.
VictoryChestState VictoryChestVO::GetState() const {
  if (!IsNotEmpty()) return VictoryChestState::Empty;
  if (!m_hasStartedUnlocking) return VictoryChestState::Locked;
  return IsReady() ? VictoryChestState::Ready : VictoryChestState::Unlocking;
}

bool VictoryChestVO::IsReady() const {
  return TimeSinceUnlockStarted() >= TimeToUnlockFromDefinition();
}

TimeSpan VictoryChestVO::TimeSinceUnlockStarted() const {
  return m_services->Now() - m_timeUnlockStarted;
}

// Zero stands for a missing definition or a time that is not positive, and the negated test
// catches NaN as well. Such a chest is ready as soon as it is started.
TimeSpan VictoryChestVO::TimeToUnlockFromDefinition() const {
  const auto definition = m_services->Definition(m_chestPrefabName);
  if (!definition || !(definition->TimedUnlockSeconds > 0.0f)) return TimeSpan::zero();
  return DateTimeUtils::FromSeconds(definition->TimedUnlockSeconds);
}

// Part seconds are cut off, so with 0.4 seconds left this returns 0 while IsReady is still false.
// Overdue chests give 0 and very long times are capped at the largest 32-bit value.
std::int32_t VictoryChestVO::TimeToUnlockInSeconds() const {
  const TimeSpan left = TimeToUnlockFromDefinition() - TimeSinceUnlockStarted();
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(left).count();
  if (seconds <= 0) return 0;
  return seconds > std::numeric_limits<std::int32_t>::max() ? std::numeric_limits<std::int32_t>::max()
                                                            : static_cast<std::int32_t>(seconds);
}

std::string VictoryChestVO::GetFormattedTimeRemaining() const {
  return ChestTimeText(TimeToUnlockFromDefinition() - TimeSinceUnlockStarted());
}

// Despite the name this is the elapsed share: 30 minutes into a 2-hour unlock gives 0.25. It is
// not clamped and passes 1 once the time is over.
double VictoryChestVO::GetRemainingTimePercentage() const {
  const double unlockMs = std::chrono::duration<double, std::milli>(TimeToUnlockFromDefinition()).count();
  // A chest that needs no time is complete; the share would otherwise divide by zero.
  if (unlockMs <= 0.0) return 1.0;
  return std::chrono::duration<double, std::milli>(TimeSinceUnlockStarted()).count() / unlockMs;
}

std::int32_t VictoryChestVO::GemCost() const {
  const auto definition = m_services->Definition(m_chestPrefabName);
  return definition && definition->TapBehavior ? definition->TapBehavior->OnTapGemCost : 0;
}

std::string VictoryChestVO::DisplayName() const {
  const auto definition = m_services->Definition(m_chestPrefabName);
  return definition ? definition->Name() : std::string();
}

// Both fields are set before the save is requested. Calling it again would restart the countdown.
void VictoryChestVO::StartUnlocking() {
  m_hasStartedUnlocking = true;
  m_timeUnlockStarted = m_services->Now();
  m_services->SavePlayerData();
}

// Does not save, unlike StartUnlocking; that is left to the caller.
void VictoryChestVO::SetEmpty() {
  m_chestPrefabName = std::string(k_Empty);
  m_hasStartedUnlocking = false;
  m_timeUnlockStarted = m_services->Now();
}

// Shortens the wait by moving the start back. With 1000 of 3600 seconds elapsed, a discount of
// 1800 makes it 2800 elapsed and 800 left. A chest that has not started is left alone.
void VictoryChestVO::ApplyDiscountedTime(std::int32_t seconds) {
  if (!m_hasStartedUnlocking) return;
  m_timeUnlockStarted -= std::chrono::seconds(seconds);
  m_services->SavePlayerData();
}

SaveData_VictoryChest VictoryChestVO::ToSaveData() const {
  SaveData_VictoryChest saved;
  saved.m_chestPrefabName = m_chestPrefabName;
  saved.m_timeUnlockStarted = SaveData_VictoryChest::ToFileTimeUtc(m_timeUnlockStarted);
  saved.m_hasStartedUnlocking = m_hasStartedUnlocking;
  return saved;
}

VictoryChestVO ToVictoryChestVO(const SaveData_VictoryChest& saved, const VictoryChestServices& services) {
  VictoryChestVO slot(services);
  // A saved slot without a name holds no chest.
  slot.m_chestPrefabName = saved.m_chestPrefabName.value_or(std::string(VictoryChestVO::k_Empty));
  if (slot.m_chestPrefabName.empty()) slot.m_chestPrefabName = std::string(VictoryChestVO::k_Empty);
  // The start is restored as a point in time, so the time spent with the game closed counts
  // towards the unlock.
  slot.m_timeUnlockStarted = SaveData_VictoryChest::FromFileTimeUtc(saved.m_timeUnlockStarted);
  slot.m_hasStartedUnlocking = saved.m_hasStartedUnlocking;
  return slot;
}

}  // namespace ashvale
