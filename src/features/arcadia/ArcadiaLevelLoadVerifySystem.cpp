/*
 * Listens for finished level loads and requests the camp when the realm's level has loaded for a
 * player who is not admitted. OnInit subscribes and OnDispose unsubscribes; in between,
 * OnLevelLoaded keeps the flag that LetsPlayerIn reads through the registered system.
 */
#include "features/arcadia/ArcadiaLevelLoadVerifySystem.h"

#include <string>
#include <utility>

#include "core/ContextSlot.h"
#include "core/QuorHandler.h"
#include "features/arcadia/ArcadiaUtils.h"
#include "game/Game.h"
#include "platform/engine/EngineLog.h"

namespace ashvale {
namespace {

// The set of the game context in use, else the process one.
ArcadiaLevelLoadVerifySystem::Services& InstalledServices() {
  return ContextSlot<ArcadiaLevelLoadVerifySystem::Services>::Current();
}

ArcadiaLevelLoadVerifySystem::Services Completed(ArcadiaLevelLoadVerifySystem::Services services) {
  if (!services.eventBus)
    services.eventBus = []() -> ArcadiaLevelLoadVerifySystem::Bus* {
      Game* game = Game::Instance();
      return game ? &game->SystemEventManager() : nullptr;
    };
  if (!services.requestLoadHome)
    services.requestLoadHome = [] {
      if (Game* game = Game::Instance()) game->Request_LoadHome();
    };
  return services;
}

// Subscribe and Unsubscribe both build their listener here, so both name the same method on the
// same instance.
ArcadiaLevelLoadVerifySystem::Bus::SystemEventListener Listener(ArcadiaLevelLoadVerifySystem* system) {
  return ArcadiaLevelLoadVerifySystem::Bus::SystemEventListener::Bind<&ArcadiaLevelLoadVerifySystem::OnLevelLoaded>(
      system);
}

}  // namespace

const ArcadiaLevelLoadVerifySystem::Services& ArcadiaLevelLoadVerifySystem::GetServices() {
  Services& services = InstalledServices();
  if (!services.eventBus || !services.requestLoadHome) services = Completed(std::move(services));
  return services;
}

void ArcadiaLevelLoadVerifySystem::OnInit() {
  m_subscribedBus = GetServices().eventBus();
  if (m_subscribedBus) m_subscribedBus->Subscribe(SystemEventType::LevelLoaded, Listener(this));
}

void ArcadiaLevelLoadVerifySystem::OnDispose() {
  // The stored pointer is used only if it is still the bus in service. If the bus was replaced or
  // is gone, nothing is called through the old pointer.
  if (m_subscribedBus && GetServices().eventBus() == m_subscribedBus)
    m_subscribedBus->Unsubscribe(SystemEventType::LevelLoaded, Listener(this));
  m_subscribedBus = nullptr;
}

bool ArcadiaLevelLoadVerifySystem::AdmitsPlayer() {
  return ArcadiaUtils::IsArcadiaEnabledAndUnlocked();
}

bool ArcadiaLevelLoadVerifySystem::LetsPlayerIn() {
  const ArcadiaLevelLoadVerifySystem* guard = QuorHandler::GetSystem<ArcadiaLevelLoadVerifySystem>();
  return !guard || !guard->m_sentHome;
}

void ArcadiaLevelLoadVerifySystem::OnLevelLoaded(Bus::SystemEvent event) {
  const std::string* level = event.Data.As<std::string>();
  // An event without a level name leaves m_sentHome as it was.
  if (!level || level->empty()) return;
  // Written before the home request, so whoever asks LetsPlayerIn during or after that request
  // already gets the new answer. The next named level that is not the realm's sets it back to
  // false.
  m_sentHome = ArcadiaUtils::IsArcadiaLevel(*level) && !AdmitsPlayer();
  if (!m_sentHome) return;
  platform::EngineLog::Log("Arcadia: the realm is not open to this player; back to the camp");
  GetServices().requestLoadHome();
}

}  // namespace ashvale
