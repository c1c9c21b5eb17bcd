#pragma once

#include <memory>
#include <typeindex>
#include <utility>
#include <vector>

#include "app/IGameBackendService.h"
#include "backend/gbs/GameBackendModuleHost.h"
#include "backend/gbs/GameBackendModuleType.h"
#include "core/AbstractService.h"

namespace ashvale {

// The older game-backend service; registered only by QVServices::InitBackendService. When it
// starts it logs its own and the client's version, creates the authentication, common and
// persistency modules, then the module types listed under "enabledModules" of the context
// "ctx/gamebackend" (a repeat or a type that is no module is skipped), waking and starting each
// once, and signs the device in through the authentication module.
class GameBackendService final : public AbstractService, public IGameBackendService {
 public:
  // The host's client, user-id source and preference store go to every module; by default there
  // is no client and the others come from the service locator.
  explicit GameBackendService(GameBackendModuleHost host = {});
  ~GameBackendService() override;

  // Records this service with GameBackendModules (the first one only).
  void Awake() override;
  void Start() override;
  // Destroys the modules in the order they were added, then forgets them; a module that throws
  // stops the loop and the map is kept.
  void Destroy() override;

  using IGameBackendService::AddModule;

  bool IsAuthenticated() const override;
  // "Gamesparks": the client's availability; "Mock": true; another name raises
  // GameBackendServiceException.
  bool IsAvailable() const override;

  // The module types in the order they were added (for diagnostics and tests).
  std::vector<std::type_index> ModuleOrder() const;

 protected:
  const GameBackendModuleHost& ModuleHost() const override { return m_host; }
  void AddModuleOfType(std::type_index type, const ModuleFactory& factory) override;
  std::shared_ptr<IGameBackendServiceModule> FindModule(std::type_index type) const override;
  void RemoveModuleOfType(std::type_index type) override;

 private:
  void LoadModules();
  void AddModule(const GameBackendModuleType& moduleType);
  void Store(std::type_index type, std::shared_ptr<IGameBackendServiceModule> module);

  GameBackendModuleHost m_host;
  std::vector<std::pair<std::type_index, std::shared_ptr<IGameBackendServiceModule>>> _gbsModuleMap;
};

}  // namespace ashvale
