#pragma once

#include <memory>
#include <type_traits>
#include <typeindex>

#include "app/IGameBackendService.h"

namespace ashvale {

// A module type as the configuration lists it under "enabledModules": the type and how to make one
// with its parameterless constructor. A type that is no game-backend module makes an object that is
// dropped at once, so the service adds nothing for it.
struct GameBackendModuleType {
  using Factory = std::shared_ptr<IGameBackendServiceModule> (*)(const GameBackendModuleHost&);

  std::type_index type;
  Factory create;

  template <class T>
  static GameBackendModuleType Of() {
    return {std::type_index(typeid(T)), [](const GameBackendModuleHost& host) -> std::shared_ptr<IGameBackendServiceModule> {
              if constexpr (std::is_base_of_v<IGameBackendServiceModule, T>) {
                return std::make_shared<T>(host);
              } else {
                [[maybe_unused]] T instance;
                return nullptr;
              }
            }};
  }
};

}  // namespace ashvale
