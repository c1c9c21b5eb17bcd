#pragma once

#include <map>
#include <memory>
#include <typeindex>
#include <utility>
#include <vector>

namespace ashvale {

// The process instances of the managers a game context holds, as the game's root adopts them
// without knowing their types (the features' managers sit above it). Main thread only.
class ContextSlots {
 public:
  struct Entry {
    std::type_index type;
    // Hands over the process instance (none when it was taken or never made).
    void* (*take)();
    // Takes an instance back as the process one; deletes it when the process has one again.
    void (*give)(void* instance);
    // Makes the instance the one in use (none: the process one); answers the one before.
    void* (*use)(void* instance);
    void (*destroy)(void* instance);
  };
  static std::vector<Entry>& Known() {
    static auto* known = new std::vector<Entry>();
    return *known;
  }
};

// What a manager's own source keeps per instance (its installed hooks, its caches), by type: made
// at the first read with the arguments given then.
class ContextLocals {
 public:
  template <class T, class... Args>
  T& Get(Args&&... arguments) {
    std::shared_ptr<void>& slot = m_locals[std::type_index(typeid(T))];
    if (!slot) slot = std::make_shared<T>(std::forward<Args>(arguments)...);
    return *static_cast<T*>(slot.get());
  }

 private:
  std::map<std::type_index, std::shared_ptr<void>> m_locals;
};

// Where the calls on a manager land: the instance of the game context in use, else one kept for
// the process, made at the first call with the manager's default services. A game context makes
// its members the ones in use while it is in use; the game's root adopts the process instance into
// its context, so what was installed before the root existed stays with it. The process instance
// is never destroyed (no order of destruction at exit to get wrong). Main thread only.
template <class T>
class ContextSlot {
 public:
  static T& Current() {
    if (s_current) return *s_current;
    std::unique_ptr<T>& process = Process();
    if (!process) {
      process = std::make_unique<T>();
      Register();
    }
    return *process;
  }
  // Makes the instance the one in use (none: the process one again); answers the one before.
  static T* Use(T* instance) {
    T* previous = s_current;
    s_current = instance;
    return previous;
  }
  // The process instance handed over, made when there is none yet (also while another instance is
  // in use, which is not the process one).
  static std::unique_ptr<T> TakeProcess() {
    std::unique_ptr<T>& process = Process();
    if (!process) {
      process = std::make_unique<T>();
      Register();
    }
    return std::move(process);
  }
  // The instance back as the process one; dropped when the process made another meanwhile.
  static void ReturnProcess(std::unique_ptr<T> instance) {
    if (!Process()) Process() = std::move(instance);
  }

 private:
  static std::unique_ptr<T>& Process() {
    static auto* held = new std::unique_ptr<T>();
    return *held;
  }
  static void Register() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    ContextSlots::Known().push_back(ContextSlots::Entry{
        std::type_index(typeid(T)), [] { return static_cast<void*>(Process().release()); },
        [](void* instance) { ReturnProcess(std::unique_ptr<T>(static_cast<T*>(instance))); },
        [](void* instance) { return static_cast<void*>(Use(static_cast<T*>(instance))); },
        [](void* instance) { delete static_cast<T*>(instance); }});
  }
  static inline T* s_current = nullptr;
};

}  // namespace ashvale
