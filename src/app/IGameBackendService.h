#pragma once

#include <functional>
#include <memory>
#include <typeindex>

#include "core/IService.h"

namespace ashvale {

// What a module is constructed with: the service's own dependencies (backend/gbs).
struct GameBackendModuleHost;

// A feature module of the older game-backend service; the service wakes and starts each one once,
// right after creating it, and destroys them with itself.
class IGameBackendServiceModule {
 public:
  virtual ~IGameBackendServiceModule() = default;
  virtual void Awake() = 0;
  virtual void Start() = 0;
  virtual void Destroy() = 0;
};

// The older game-backend service: a registry of modules keyed by module type.
class IGameBackendService : public IService {
 public:
  using ModuleFactory = std::function<std::shared_ptr<IGameBackendServiceModule>()>;

  // Adds a module of type T unless one is there: constructed, woken, started, then stored.
  template <class T>
  void AddModule() {
    AddModuleOfType(std::type_index(typeid(T)), [this] { return std::make_shared<T>(ModuleHost()); });
  }
  // The module of type T, or null (also when the stored module is not a T).
  template <class T>
  T* GetModule() const {
    return dynamic_cast<T*>(FindModule(std::type_index(typeid(T))).get());
  }
  // The same, sharing ownership: a caller that keeps it keeps the module alive after the service
  // forgets it.
  template <class T>
  std::shared_ptr<T> GetSharedModule() const {
    return std::dynamic_pointer_cast<T>(FindModule(std::type_index(typeid(T))));
  }
  // Forgets the module of type T without destroying it.
  template <class T>
  void RemoveModule() {
    RemoveModuleOfType(std::type_index(typeid(T)));
  }

  virtual bool IsAuthenticated() const = 0;
  virtual bool IsAvailable() const = 0;

 protected:
  virtual const GameBackendModuleHost& ModuleHost() const = 0;
  virtual void AddModuleOfType(std::type_index type, const ModuleFactory& factory) = 0;
  virtual std::shared_ptr<IGameBackendServiceModule> FindModule(std::type_index type) const = 0;
  virtual void RemoveModuleOfType(std::type_index type) = 0;
};

}  // namespace ashvale
