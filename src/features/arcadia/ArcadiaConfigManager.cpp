/*
 * Gives the realm's code its experiment record and passes on the news when new experiment data
 * arrives. Reads go through a per-context set of services whose gaps are filled on first use, and
 * a record that failed to read is reported along the way. From OnInit to OnDispose the manager
 * listens for VireqUpdated and runs the one process-wide callback set through SetRealmDataUpdated,
 * provided a record is present.
 */
#include "features/arcadia/ArcadiaConfigManager.h"

#include <optional>
#include <string>
#include <utility>

#include "core/ContextSlot.h"
#include "core/ErrorReporting.h"
#include "game/Game.h"
#include "game/experiments/QVExperimentConfig.h"
#include "game/experiments/QVExperimentState.h"

namespace ashvale {
namespace {

// The set of the game context in use, else the process one.
ArcadiaConfigManager::Services& InstalledServices() {
  return ContextSlot<ArcadiaConfigManager::Services>::Current();
}

ArcadiaConfigManager::Services Completed(ArcadiaConfigManager::Services services) {
  if (!services.config) services.config = []() -> const QVExperimentConfig* { return &QVExperimentState::Data(); };
  if (!services.eventBus)
    services.eventBus = []() -> ArcadiaConfigManager::Bus* {
      // Looked up at each call, so the bus is null while there is no Game and follows a Game
      // created later.
      Game* game = Game::Instance();
      return game ? &game->SystemEventManager() : nullptr;
    };
  return services;
}

std::function<void()>& RealmDataUpdated() {
  static std::function<void()> s_updated;
  return s_updated;
}

// The last error of the member that was reported, so the same record is reported once.
std::optional<std::string>& ReportedError() {
  static std::optional<std::string> s_reported;
  return s_reported;
}

void ReportUnreadMember(const QVExperimentConfig& config) {
  if (!config.ArcadiaExperimentDataError || ReportedError() == config.ArcadiaExperimentDataError) return;
  // ExperimentData comes through here on each read, so the text is remembered: ten reads in a row
  // with the same error give one report.
  ReportedError() = config.ArcadiaExperimentDataError;
  const std::string message = "Arcadia: the experiment record av_arcadia does not read (" +
                              *config.ArcadiaExperimentDataError + "); Arcadia is off for this player";
  // The report writes the one error line.
  ErrorReporting::RecordException("ArcadiaExperimentData", message);
}

}  // namespace

void ArcadiaConfigManager::SetRealmDataUpdated(std::function<void()> updated) {
  RealmDataUpdated() = std::move(updated);
}

const ArcadiaConfigManager::Services& ArcadiaConfigManager::GetServices() {
  Services& services = InstalledServices();
  if (!services.config || !services.eventBus) services = Completed(std::move(services));
  return services;
}

const QVExperimentConfig* ArcadiaConfigManager::Config() {
  return GetServices().config();
}

const ArcadiaExperimentData* ArcadiaConfigManager::ExperimentData() {
  const QVExperimentConfig* config = Config();
  if (!config) return nullptr;
  ReportUnreadMember(*config);
  // The pointer leads into the configuration's own optional, so it must not be kept past a change
  // of that record.
  return config->ArcadiaExperimentData ? &*config->ArcadiaExperimentData : nullptr;
}

ArcadiaConfigManager::Bus::SystemEventListener ArcadiaConfigManager::Listener() {
  return Bus::SystemEventListener::Bind<&ArcadiaConfigManager::OnVireqUpdated>(this);
}

void ArcadiaConfigManager::OnInit() {
  m_subscribedBus = GetServices().eventBus();
  if (m_subscribedBus) m_subscribedBus->Subscribe(SystemEventType::VireqUpdated, Listener());
}

void ArcadiaConfigManager::OnDispose() {
  // The bus is compared by address before it is used: if the Game has gone or been replaced, the
  // remembered pointer may dangle and must not be dereferenced.
  if (m_subscribedBus && GetServices().eventBus() == m_subscribedBus)
    m_subscribedBus->Unsubscribe(SystemEventType::VireqUpdated, Listener());
  m_subscribedBus = nullptr;
}

void ArcadiaConfigManager::OnVireqUpdated(Bus::SystemEvent) {
  if (!ExperimentData()) return;
  if (const std::function<void()>& updated = RealmDataUpdated()) updated();
}

}  // namespace ashvale
