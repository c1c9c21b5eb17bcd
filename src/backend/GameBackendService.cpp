/*
 * Runs the backend modules held in one insertion-ordered list and signs the device in once they
 * are up. Awake hands the service to GameBackendModules, Start fills the list and begins
 * authentication, and Destroy tears the list down. Listed module types and typed factories take
 * separate paths in but meet in Store, which wakes and starts a module before recording it. Start
 * and IsAuthenticated reach the authentication module through GameBackendModules, not through the
 * list.
 */
#include "backend/GameBackendService.h"

#include <algorithm>
#include <string>

#include "app/Context.h"
#include "backend/gbs/AuthenticationGBSModule.h"
#include "backend/gbs/CommonGBSModule.h"
#include "backend/gbs/GameBackendModules.h"
#include "backend/gbs/GameBackendServiceConsts.h"
#include "backend/gbs/GameBackendServiceUtils.h"
#include "backend/gbs/PersistencyGBSModule.h"
#include "net/Logger.h"

namespace ashvale {
namespace {

Logger& Log() { return Logger::Factory::Create("ashvale.GameBackendService"); }

}  // namespace

GameBackendService::GameBackendService(GameBackendModuleHost host) : m_host(std::move(host)) {
  // Modules are built from this host, so the back pointer has to be set before any of them is
  // created. It overwrites whatever service the caller's host named.
  m_host.service = this;
}

// GameBackendModules was given a bare pointer in Awake, so it has to let go of it before the
// object is gone.
GameBackendService::~GameBackendService() { GameBackendModules::Forget(this); }

void GameBackendService::Awake() { GameBackendModules::Init(this); }

void GameBackendService::Start() {
  Log().Info("GameBackendService SDK version: {0}", std::string(GameBackendServiceConsts::SdkVersion));
  Log().Info("GameSparks client version: {0}", m_host.sender ? m_host.sender->Version() : std::string("none"));
  // Has to come before the lookup below, since the authentication module is created here.
  LoadModules();
  AuthenticationGBSModule* authentication = GameBackendModules::AuthenticationModule();
  if (!authentication) {
    Log().Warn("GameSparks authentication failed. {0}", std::string("there is no authentication module"));
    return;
  }
  // The outcome is only logged. Code that depends on it asks IsAuthenticated.
  authentication->Authenticate([] { Log().Debug("GameSparks authentication succeeded."); },
                               [](const GameBackendServiceException& error) {
                                 Log().Warn("GameSparks authentication failed. ", error);
                               });
}

// The three fixed modules go in first, so a configured type that repeats one of them is skipped
// and cannot replace it.
void GameBackendService::LoadModules() {
  IGameBackendService::AddModule<AuthenticationGBSModule>();
  IGameBackendService::AddModule<CommonGBSModule>();
  IGameBackendService::AddModule<PersistencyGBSModule>();
  const auto* types = Context::GetInstance().GetDataAs<std::vector<GameBackendModuleType>>(
      GameBackendServiceUtils::kContextName, GameBackendServiceUtils::kKeyEnabledModules);
  // With no list in the context, the service runs with the three fixed modules alone.
  if (!types) return;
  for (const GameBackendModuleType& type : *types) AddModule(type);
}

void GameBackendService::AddModule(const GameBackendModuleType& moduleType) {
  // The duplicate test comes before create, so a repeated type is not even constructed.
  if (!moduleType.create || FindModule(moduleType.type)) return;
  std::shared_ptr<IGameBackendServiceModule> module = moduleType.create(m_host);
  if (!module) return;  // not a module type
  Store(moduleType.type, std::move(module));
}

// The factory runs only when the type is not yet held; adding a type twice keeps the first
// instance.
void GameBackendService::AddModuleOfType(std::type_index type, const ModuleFactory& factory) {
  if (FindModule(type)) return;
  Store(type, factory());
}

// A module is recorded only after Awake and Start return. If either throws, it stays out of the
// list, and FindModule does not see it while it starts. If module A adds module B from its own
// Start, the order becomes B, A.
void GameBackendService::Store(std::type_index type, std::shared_ptr<IGameBackendServiceModule> module) {
  if (!module) return;
  module->Awake();
  module->Start();
  _gbsModuleMap.emplace_back(type, std::move(module));
}

void GameBackendService::Destroy() {
  for (auto& entry : _gbsModuleMap) entry.second->Destroy();
  _gbsModuleMap.clear();
}

// Returns a shared pointer, so a module the caller found stays alive even if it is removed from
// the list meanwhile. An unknown type gives null.
std::shared_ptr<IGameBackendServiceModule> GameBackendService::FindModule(std::type_index type) const {
  const auto found = std::find_if(_gbsModuleMap.begin(), _gbsModuleMap.end(),
                                  [type](const auto& entry) { return entry.first == type; });
  return found == _gbsModuleMap.end() ? nullptr : found->second;
}

void GameBackendService::RemoveModuleOfType(std::type_index type) {
  std::erase_if(_gbsModuleMap, [type](const auto& entry) { return entry.first == type; });
}

std::vector<std::type_index> GameBackendService::ModuleOrder() const {
  std::vector<std::type_index> order;
  for (const auto& entry : _gbsModuleMap) order.push_back(entry.first);
  return order;
}

// A missing authentication module counts as not signed in.
bool GameBackendService::IsAuthenticated() const {
  const AuthenticationGBSModule* authentication = GameBackendModules::AuthenticationModule();
  return authentication && authentication->IsAuthenticated();
}

bool GameBackendService::IsAvailable() const { return GameBackendServiceUtils::IsAvailable(m_host.sender.get()); }

}  // namespace ashvale
