/*
 * Tracks how arcane power turns into arcane levels in the realm. Entering the realm rebuilds the
 * table of level totals from the board's fog goals and then hands the saved level to the goals.
 * Earning walks that table and changes the level and power in the save record, which the getters
 * read back. Until the table has been built the maximum level is 0, so earned power is not
 * counted. The services are completed on first use, and events go out through whichever bus they
 * name at that moment.
 */
#include "features/arcadia/ArcanePowerSystem.h"

#include <algorithm>
#include <string>
#include <utility>

#include "board/Board.h"
#include "board/DrawnObject.h"
#include "board/FogMap.h"
#include "core/BoxedValue.h"
#include "core/ContextSlot.h"
#include "core/QuorHandler.h"
#include "core/SystemEventsDataModels.h"
#include "features/arcadia/ArcadiaLevelLoadVerifySystem.h"
#include "features/arcadia/ArcadiaSaveDataManager.h"
#include "game/Game.h"
#include "game/GoalManager.h"
#include "platform/engine/EngineLog.h"

namespace ashvale {
namespace {

// The set of the game context in use, else the process one.
ArcanePowerSystem::Services& InstalledServices() {
  return ContextSlot<ArcanePowerSystem::Services>::Current();
}

// Fills only the empty members, so a set that brings its own functions keeps them. The defaults
// look up the board and the game when called, not here, so a board given later through UseBoard
// takes effect without filling the set again.
ArcanePowerSystem::Services Completed(ArcanePowerSystem::Services services) {
  if (!services.arcaneLevels)
    services.arcaneLevels = []() -> std::vector<std::pair<std::int32_t, std::int32_t>> {
      const Board* board = InstalledServices().board.Played();
      const FogMap* fog = board ? board->GetFogMap() : nullptr;
      return fog ? fog->GetArcaneLevels() : std::vector<std::pair<std::int32_t, std::int32_t>>();
    };
  if (!services.eventBus)
    services.eventBus = []() -> ArcanePowerSystem::Bus* {
      Game* game = Game::Instance();
      return game ? &game->SystemEventManager() : nullptr;
    };
  if (!services.enterArcadiaGoals)
    services.enterArcadiaGoals = [](std::int32_t level) { GoalManager::OnEnterArcadia(level); };
  return services;
}

ArcadiaSaveDataManager* SaveManager() {
  return QuorHandler::GetSystem<ArcadiaSaveDataManager>();
}

}  // namespace

// The set is completed in place, so later calls find it full and return at once. A context whose
// set is still empty is filled on its first use.
const ArcanePowerSystem::Services& ArcanePowerSystem::GetServices() {
  Services& services = InstalledServices();
  if (!services.arcaneLevels || !services.eventBus || !services.enterArcadiaGoals)
    services = Completed(std::move(services));
  return services;
}

void ArcanePowerSystem::UseBoard(PlayedBoard board) {
  InstalledServices().board = std::move(board);
}

ArcanePowerSystem::Bus::SystemEventListener ArcanePowerSystem::Listener() {
  return Bus::SystemEventListener::Bind<&ArcanePowerSystem::OnEnterArcadiaLevel>(this);
}

void ArcanePowerSystem::OnInit() {
  // The bus is remembered because the service may name a different one by the time the system is
  // disposed.
  m_subscribedBus = GetServices().eventBus();
  if (m_subscribedBus) m_subscribedBus->Subscribe(SystemEventType::OnEnterArcadia, Listener());
}

void ArcanePowerSystem::OnDispose() {
  // The remembered pointer is used only while the service still names the same bus. If the bus has
  // been replaced or is gone, it is never dereferenced.
  if (m_subscribedBus && GetServices().eventBus() == m_subscribedBus)
    m_subscribedBus->Unsubscribe(SystemEventType::OnEnterArcadia, Listener());
  m_subscribedBus = nullptr;
}

// Without a bus the event is dropped, and the state already changed by the caller stands.
void ArcanePowerSystem::Raise(SystemEventType type, BoxedValue data) {
  if (Bus* bus = GetServices().eventBus()) bus->RaiseEvent(type, std::move(data));
}

void ArcanePowerSystem::OnEnterArcadiaLevel(Bus::SystemEvent) {
  // A player the level's guard sends home does not enter.
  if (!ArcadiaLevelLoadVerifySystem::LetsPlayerIn()) return;
  // The table comes before the log line, which reports its size and maximum, and before the goals
  // are told of the level.
  BuildLevelTable(GetServices().arcaneLevels());
  platform::EngineLog::Log("Arcadia: entered at arcane level " + std::to_string(GetCurrentLevel()) + " with " +
                           std::to_string(CurrentArcanePower()) + " arcane power (" +
                           std::to_string(_perLevelExperienceMap.size()) + " levels up to " +
                           std::to_string(m_maxArcaneLevel) + ")");
  GetServices().enterArcadiaGoals(GetCurrentLevel());
}

void ArcanePowerSystem::BuildLevelTable(const std::vector<std::pair<std::int32_t, std::int32_t>>& levels) {
  _perLevelExperienceMap.clear();
  for (const auto& [level, total] : levels) {
    // emplace leaves an existing entry alone: the pairs (2, 100) and (2, 150) keep 100 and log one
    // error.
    if (!_perLevelExperienceMap.emplace(level, total).second) platform::EngineLog::LogError(k_duplicateLevelError);
  }
  // A map without arcane goals has no levels: its maximum is 0, so nothing can be earned.
  m_maxArcaneLevel = _perLevelExperienceMap.empty() ? 0 : _perLevelExperienceMap.rbegin()->first;
  Raise(SystemEventType::OnArcanePowerDataLoaded, BoxedValue());
  m_isArcaneLevelsDataLoaded = true;
}

std::int32_t ArcanePowerSystem::GetCurrentLevel() const {
  const ArcadiaSaveDataManager* save = SaveManager();
  return save ? save->CurrentArcaneLevel() : 1;
}

std::int32_t ArcanePowerSystem::CurrentArcanePower() const {
  const ArcadiaSaveDataManager* save = SaveManager();
  return save ? save->CurrentArcanePower() : 0;
}

// Levels past the end share the last total: with a maximum of 10, asking for 12 gives the total of
// level 10. A level missing from the table gives 0.
std::int32_t ArcanePowerSystem::GetTotalRequiredArcanePowerForLevel(std::int32_t level) const {
  const auto found = _perLevelExperienceMap.find(std::min(level, m_maxArcaneLevel));
  return found == _perLevelExperienceMap.end() ? 0 : found->second;
}

std::int32_t ArcanePowerSystem::GetTotalRequiredArcanePowerForNextLevel() const {
  return GetTotalRequiredArcanePowerForLevel(GetCurrentLevel() + 1);
}

std::int32_t ArcanePowerSystem::ArcanePointRequiredForCurrentLevel() const {
  return GetTotalRequiredArcanePowerForLevel(GetCurrentLevel());
}

std::int32_t ArcanePowerSystem::ArcanePointRequiredToLevelUp() const {
  // At the last level the next level's total is capped to the last one, so the subtraction would
  // not describe a level still to reach. Below it, a next total of 200 with 130 power held gives
  // 70.
  if (IsMaxLevel()) return 0;
  return GetTotalRequiredArcanePowerForNextLevel() - CurrentArcanePower();
}

// Totals are cumulative. With totals of 100 for level 2 and 250 for level 3, the last, earning 300
// from level 1 and 0 power uses 100, then 150; the remaining 50 is dropped, and 250 is counted as
// applied.
void ArcanePowerSystem::EarnArcanePower(std::int32_t amount, DrawnObject* drawnObject) {
  std::int32_t remaining = amount;
  std::int32_t applied = 0;
  if (ArcadiaSaveDataManager* save = SaveManager()) {
    SaveData_Arcadia& record = save->SaveData();
    while (remaining > 0) {
      if (record.ArcaneLevel >= m_maxArcaneLevel) break;
      const std::int32_t next = GetTotalRequiredArcanePowerForLevel(record.ArcaneLevel + 1);
      const std::int32_t gap = next - record.ArcanePower;
      // The comparison is strict, so an amount that exactly fills the gap takes the other branch
      // and levels up.
      if (remaining < gap) {
        record.ArcanePower += remaining;
        applied += remaining;
        remaining = 0;
      } else {
        // A total below the power already held (a changed map) never takes power away.
        record.ArcanePower = std::max(next, record.ArcanePower);
        record.ArcaneLevel += 1;
        Raise(SystemEventType::OnArcaneLevelUp, BoxedValue::Box(record.ArcaneLevel));
        // A gap below 0 costs nothing: holding 120 against a next total of 100, the level rises,
        // the power stays 120 and the remaining amount is untouched. The loop still ends, because
        // the level climbs towards the maximum.
        const std::int32_t step = std::max(gap, 0);
        applied += step;
        remaining -= step;
      }
    }
  }
  platform::EngineLog::Log("Arcadia: " + std::to_string(amount) + " arcane power earned (" + std::to_string(applied) +
                           " counted); power " + std::to_string(CurrentArcanePower()) + ", level " +
                           std::to_string(GetCurrentLevel()));
  // Raised even when nothing was counted, so listeners get both the amount asked for and the
  // amount applied. The orb travels as a handle because it may be destroyed before the deferred
  // event is delivered.
  Raise(SystemEventType::OnArcanePowerEarned,
        BoxedValue::Box(SystemEventsDataModels::OnArcanePowerEarnedData(
            amount, applied,
            drawnObject ? platform::Handle<DrawnObject>(drawnObject) : platform::Handle<DrawnObject>())));
}

}  // namespace ashvale
