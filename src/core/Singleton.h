#pragma once

#include <cstdint>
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

  // Looked up from per-frame paths: kept in the engine's list of its kind, so a look-up while there
  // is none walks that list instead of every object.
  using ListedKind = T;
  int ListedKindSlot() const override { return platform::ListedKindSlotOf<T>(); }

 protected:
  explicit Singleton(platform::Ticks ticks = platform::Ticks::Both) : Component(ticks) {}

 private:
  static T* Lookup() {
    if (T* cached = s_instance.Get()) return cached;
    platform::Engine* engine = platform::Engine::Current();
    if (!engine) return nullptr;
    // A search that found nothing holds until a component may have become findable, so asking
    // again and again while there is none (objects torn down after the board) costs no scans.
    if (s_missedAt == engine->FindableStamp()) return nullptr;
    s_instance = engine->FindObjectOfType<T>();
    T* found = s_instance.Get();
    s_missedAt = found ? 0 : engine->FindableStamp();
    return found;
  }

  static inline platform::Handle<T> s_instance;
  static inline std::uint64_t s_missedAt = 0;
};

}  // namespace ashvale
