#pragma once

#include <string>
#include <typeinfo>

#include "core/Singleton.h"
#include "core/TypeKey.h"
#include "platform/engine/Engine.h"

namespace ashvale {

// Whether an object created on demand is kept when another scene loads.
enum class SceneLoadSurvival { DestroyOnLoad, DontDestroyOnLoad };

// A singleton that can make its own scene object when the scenes have none.
template <class T>
class LazySingleton : public Singleton<T> {
 public:
  // When no instance exists: a new scene object named after T's class carrying a new T. It becomes
  // the cached instance at the next Instance or Exists call.
  static void CreateIfNotExist(SceneLoadSurvival survival = SceneLoadSurvival::DestroyOnLoad) {
    if (Singleton<T>::Exists()) return;
    platform::Engine* engine = platform::Engine::Current();
    if (!engine) return;
    platform::GameObject* object = engine->CreateGameObject(ClassName());
    object->AddComponent<T>();
    if (survival == SceneLoadSurvival::DontDestroyOnLoad) engine->DontDestroyOnLoad(object);
  }

 protected:
  explicit LazySingleton(platform::Ticks ticks = platform::Ticks::Both) : Singleton<T>(ticks) {}

 private:
  // The class name without its namespaces (template arguments keep theirs).
  static std::string ClassName() {
    const std::string full = TypeFullName(typeid(T));
    const auto dot = full.rfind('.', full.find('<'));
    return dot == std::string::npos ? full : full.substr(dot + 1);
  }
};

}  // namespace ashvale
