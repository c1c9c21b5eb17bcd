#pragma once

#include <memory>
#include <typeindex>
#include <utility>
#include <vector>

#include "app/IGameBackendService.h"
#include "backend/gbs/GameBackendModuleHost.h"
#include "core/AbstractService.h"

namespace ashvale {

// The older game-backend service; registered only by QVServices::InitBackendService. When it
// starts it creates the authentication, common and persistency modules, then those named under
// "enabledModules" of the context "ctx/gamebackend", waking and starting each once.
class GameBackendService final : public AbstractService, public IGameBackendService {
 public:
  // The host's sender and user-id source go to every module; by default there is no client and the
  // user id comes from the user service.
  explicit GameBackendService(GameBackendModuleHost host = {});

  void Awake() override {}
  void Start() override;
  // Destroys the modules in the order they were added and forgets them.
  void Destroy() override;

  bool IsAuthenticated() const override;
  // "Gamesparks": the client's availability; "Mock": true; another name raises
  // GameBackendServiceException.
  bool IsAvailable() const override;

  // The module types in the order they were added (for diagnostics and tests).
  std::vector<std::type_index> ModuleOrder() const;

 protected:
  const GameBackendModuleHost& ModuleHost() const override { return m_host; }
  void AddModuleOfType(std::type_index type, const ModuleFactory& factory) override;
  IGameBackendServiceModule* FindModule(std::type_index type) const override;
  void RemoveModuleOfType(std::type_index type) override;

 private:
  void LoadModules();

  GameBackendModuleHost m_host;
  std::vector<std::pair<std::type_index, std::shared_ptr<IGameBackendServiceModule>>> _gbsModuleMap;
};

}  // namespace ashvale
