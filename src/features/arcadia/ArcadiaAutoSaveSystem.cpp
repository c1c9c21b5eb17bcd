/*
 * Saves the game when something worth keeping happens in the Arcadia level. OnInit subscribes to
 * three events through Subscribe and OnDispose undoes it through the same table; each handler
 * checks that the Arcadia level is being played and picks a SaveType, which TriggerSaving maps to
 * one of the two save services. By default these save the records of the current level without the
 * caller waiting for the result.
 */
#include "features/arcadia/ArcadiaAutoSaveSystem.h"

#include <utility>

#include "board/DrawnObject.h"
#include "board/data/MatchObjectDefinition.h"
#include "core/ContextSlot.h"
#include "core/QVTaskExtensions.h"
#include "core/SystemEventsDataModels.h"
#include "features/arcadia/ArcadiaUtils.h"
#include "game/Game.h"
#include "game/Level.h"
#include "net/Logger.h"
#include "platform/engine/EngineLog.h"
#include "save/facade/QVSaveLoad.h"

namespace ashvale {
namespace {

Logger& Log() {
  static Logger& logger = Logger::Factory::Create("ashvale.ArcadiaAutoSaveSystem");
  return logger;
}

Level* CurrentLevel() {
  Game* game = Game::Instance();
  return game ? game->CurrentLevel() : nullptr;
}

// The set of the game context in use, else the process one.
ArcadiaAutoSaveSystem::Services& InstalledServices() {
  return ContextSlot<ArcadiaAutoSaveSystem::Services>::Current();
}

ArcadiaAutoSaveSystem::Services Completed(ArcadiaAutoSaveSystem::Services services) {
  if (!services.eventBus)
    services.eventBus = []() -> ArcadiaAutoSaveSystem::Bus* {
      Game* game = Game::Instance();
      return game ? &game->SystemEventManager() : nullptr;
    };
  if (!services.autoSaveLevel)
    services.autoSaveLevel = [] {
      // The level is looked up at the time of the save, not when the services are completed, so
      // the same service works across level changes. With no level there is nothing to save.
      if (Level* level = CurrentLevel()) QVTaskExtensions::DoNotAwait(QVSaveLoad::AutoSaveLevel(level->GetSaveRecords()));
    };
  if (!services.saveLevel)
    services.saveLevel = [] {
      if (Level* level = CurrentLevel()) QVTaskExtensions::DoNotAwait(QVSaveLoad::SaveLevel(level->GetSaveRecords(), true));
    };
  return services;
}

}  // namespace

const ArcadiaAutoSaveSystem::Services& ArcadiaAutoSaveSystem::GetServices() {
  Services& services = InstalledServices();
  // Any one empty member triggers the completion; members that are already set come through it
  // unchanged.
  if (!services.eventBus || !services.autoSaveLevel || !services.saveLevel) services = Completed(std::move(services));
  return services;
}

void ArcadiaAutoSaveSystem::OnInit() {
  m_subscribedBus = GetServices().eventBus();
  if (m_subscribedBus) Subscribe(*m_subscribedBus, true);
}

void ArcadiaAutoSaveSystem::OnDispose() {
  // The queue is used only if it is still the one in use; otherwise the subscriptions are left
  // with the old queue and only the pointer is dropped.
  if (m_subscribedBus && GetServices().eventBus() == m_subscribedBus) Subscribe(*m_subscribedBus, false);
  m_subscribedBus = nullptr;
}

// Both directions go through one table, so an event added here is also unsubscribed on disposal.
// The listeners are bound anew on each call, and unsubscribing relies on a new binding of the same
// method and object matching the old one.
void ArcadiaAutoSaveSystem::Subscribe(Bus& bus, bool on) {
  const std::pair<SystemEventType, Bus::SystemEventListener> handlers[] = {
      {SystemEventType::OnShopV2RewardsOrbCreated,
       Bus::SystemEventListener::Bind<&ArcadiaAutoSaveSystem::OnShopRewardsOrbCreated>(this)},
      {SystemEventType::OnRelicFogUnlocked, Bus::SystemEventListener::Bind<&ArcadiaAutoSaveSystem::OnRelicFogUnlocked>(this)},
      {SystemEventType::OnRelicDiscovered, Bus::SystemEventListener::Bind<&ArcadiaAutoSaveSystem::OnRelicDiscovered>(this)},
  };
  for (const auto& [type, listener] : handlers) {
    if (on) {
      bus.Subscribe(type, listener);
    } else {
      bus.Unsubscribe(type, listener);
    }
  }
}

void ArcadiaAutoSaveSystem::TriggerSaving(SaveType type) {
  // LevelAndArcadia takes the level's autosave and AllEssentialObjects the SaveLevel route. A new
  // SaveType needs its own case, or it would reach the log line without saving.
  switch (type) {
    case SaveType::LevelAndArcadia:
      GetServices().autoSaveLevel();
      break;
    case SaveType::AllEssentialObjects:
      GetServices().saveLevel();
      break;
  }
  // At the info level of the game's log, which the logger's own threshold would hold back.
  platform::EngineLog::Log("Arcadia progression has been saved.");
}

void ArcadiaAutoSaveSystem::OnShopRewardsOrbCreated(Bus::SystemEvent) {
  if (ArcadiaUtils::IsInArcadiaLevel()) TriggerSaving(SaveType::AllEssentialObjects);
}

void ArcadiaAutoSaveSystem::OnRelicFogUnlocked(Bus::SystemEvent) {
  if (ArcadiaUtils::IsInArcadiaLevel()) TriggerSaving(SaveType::LevelAndArcadia);
}

void ArcadiaAutoSaveSystem::OnRelicDiscovered(Bus::SystemEvent event) {
  // Tested before the data, so a discovery in another level ends here without an error in the log.
  if (!ArcadiaUtils::IsInArcadiaLevel()) return;
  const auto* data = event.Data.As<SystemEventsDataModels::OnRelicDiscoveredData>();
  if (!data) {
    Log().Error("Invalid data type for system event of type: OnRelicDiscovered");
    return;
  }
  const DrawnObject* relic = data->relicObject.Get();
  const MatchObjectDefinition* definition = relic ? relic->Definition() : nullptr;
  // Discoveries lower in a chain save nothing; only a relic at k_topRelicChainPosition does. A
  // relic that has gone since the event was raised, or one without a definition, is passed over
  // too.
  if (definition && definition->ChainPosition == k_topRelicChainPosition) TriggerSaving(SaveType::AllEssentialObjects);
}

}  // namespace ashvale
