#pragma once

#include <memory>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

#include "core/AnalyticModule.h"
#include "core/GameSystem.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"

namespace ashvale {

// The game-system host: creates one component of every class derived from GameSystem (and from
// AnalyticModule) on a scene object that survives scene loads, initialises them in declaration
// order and answers look-ups by exact class. Main thread only.
class QuorHandler {
 public:
  // Builds the host. Called once by the game-data load; a second call builds a second host.
  // An exception from a system's OnInit leaves the systems after it uninitialised and reaches the
  // caller.
  static void Init();
  // Tears the systems down; the scene objects and components stay.
  static void Destroy();
  // Writes one error-log line per game-system class: whether the host holds it and its state.
  static void DebugSystems();

  // The system whose class is exactly T; none before Init, after Destroy, or when absent.
  template <class T>
  static T* GetSystem() {
    if (!_instance) return nullptr;
    GameSystem* system = _instance->Lookup(std::type_index(typeid(T)));
    return system ? dynamic_cast<T*>(system) : nullptr;
  }

  static QuorHandler* Instance() { return _instance; }
  static platform::GameObject* SystemRoot() { return _systemsRoot.Get(); }
  static bool IsInitialized() { return _initialized; }

 private:
  template <class C>
  struct Entry {
    std::type_index type;
    platform::Handle<C> component;
  };

  QuorHandler() = default;
  GameSystem* Lookup(std::type_index type) const;

  std::vector<Entry<GameSystem>> _systemsMap;  // in creation order
  std::vector<Entry<AnalyticModule>> _analyticModulesMap;

  static QuorHandler* _instance;
  static platform::Handle<platform::GameObject> _systemsRoot;
  static platform::Handle<platform::GameObject> _analyticsModulesRoot;
  static bool _initialized;
};

}  // namespace ashvale
