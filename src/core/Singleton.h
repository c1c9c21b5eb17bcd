#pragma once

#include <string>
#include <typeinfo>

#include "core/TypeKey.h"
#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/Object.h"

namespace ashvale {

// Base of scene components of which one instance is expected in the loaded scenes. T is the
// deriving component class. The instance is found among the active scene objects on first use and
// cached for as long as it lives; once it is destroyed the next look-up searches again.
template <class T>
class Singleton : public platform::Component {
 public:
  // The cached component; when there is none, writes an error line and answers none.
  static T* Instance() {
    T* found = Lookup();
    if (!found) {
      platform::EngineLog::LogError("An instance of " + TypeFullName(typeid(T)) +
                                    " is needed in the scene, but there is none.");
    }
    return found;
  }

  // The same look-up, silently.
  static bool Exists() { return Lookup() != nullptr; }
  // The cached component, or none, without an error line.
  static T* TryGetInstance() { return Lookup(); }

 protected:
  explicit Singleton(platform::Ticks ticks = platform::Ticks::Both) : Component(ticks) {}

 private:
  static T* Lookup() {
    if (T* cached = s_instance.Get()) return cached;
    platform::Engine* engine = platform::Engine::Current();
    s_instance = engine ? engine->FindObjectOfType<T>() : nullptr;
    return s_instance.Get();
  }

  static inline platform::Handle<T> s_instance;
};

}  // namespace ashvale
