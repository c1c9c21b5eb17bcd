#include "backend/GameBackendService.h"

#include <algorithm>
#include <string>

#include "app/Context.h"
#include "backend/gbs/AuthenticationGBSModule.h"
#include "backend/gbs/GameBackendServiceUtils.h"
#include "backend/gbs/PersistencyGBSModule.h"

namespace ashvale {

GameBackendService::GameBackendService(GameBackendModuleHost host) : m_host(std::move(host)) {
  m_host.service = this;
}

void GameBackendService::Start() { LoadModules(); }

void GameBackendService::LoadModules() {
  AddModule<AuthenticationGBSModule>();
  AddModule<CommonGBSModule>();
  AddModule<PersistencyGBSModule>();
  // Further module types by name; a name that is no module of this game is ignored.
  const auto* names = Context::GetInstance().GetDataAs<std::vector<std::string>>(
      GameBackendServiceUtils::kContextName, GameBackendServiceUtils::kKeyEnabledModules);
  if (!names) return;
  for (const std::string& name : *names) {
    if (name == "AuthenticationGBSModule") AddModule<AuthenticationGBSModule>();
    if (name == "CommonGBSModule") AddModule<CommonGBSModule>();
    if (name == "PersistencyGBSModule") AddModule<PersistencyGBSModule>();
  }
}

void GameBackendService::Destroy() {
  for (auto& entry : _gbsModuleMap) entry.second->Destroy();
  _gbsModuleMap.clear();
}

void GameBackendService::AddModuleOfType(std::type_index type, const ModuleFactory& factory) {
  if (FindModule(type)) return;
  std::shared_ptr<IGameBackendServiceModule> module = factory();
  module->Awake();
  module->Start();
  _gbsModuleMap.emplace_back(type, std::move(module));
}

IGameBackendServiceModule* GameBackendService::FindModule(std::type_index type) const {
  const auto found = std::find_if(_gbsModuleMap.begin(), _gbsModuleMap.end(),
                                  [type](const auto& entry) { return entry.first == type; });
  return found == _gbsModuleMap.end() ? nullptr : found->second.get();
}

void GameBackendService::RemoveModuleOfType(std::type_index type) {
  std::erase_if(_gbsModuleMap, [type](const auto& entry) { return entry.first == type; });
}

std::vector<std::type_index> GameBackendService::ModuleOrder() const {
  std::vector<std::type_index> order;
  for (const auto& entry : _gbsModuleMap) order.push_back(entry.first);
  return order;
}

bool GameBackendService::IsAuthenticated() const {
  const AuthenticationGBSModule* authentication = GetModule<AuthenticationGBSModule>();
  return authentication && authentication->IsAuthenticated();
}

bool GameBackendService::IsAvailable() const {
  const std::optional<std::string> type = GameBackendServiceUtils::ConfiguredAdapterType();
  if (type && *type == GameBackendServiceUtils::kAdapterGameSparks) return m_host.sender && m_host.sender->IsAvailable();
  if (type && *type == GameBackendServiceUtils::kAdapterMock) return true;
  throw GameBackendServiceException(
      "You should implement the 'GameBackendServiceUtils.IsAvailable' method for the " + type.value_or("") +
      " adapter.");
}

}  // namespace ashvale
