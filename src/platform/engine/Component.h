#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>

#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SlabPool.h"

namespace platform {

class GameObject;
class Transform;

namespace detail {
int NextListedKindSlot();
}  // namespace detail

// The engine's list of components of kind T (see ListedKind in Engine.h): one slot per kind,
// numbered on first use.
template <class T>
int ListedKindSlotOf() {
  static const int slot = detail::NextListedKindSlot();
  return slot;
}

// Per-frame callbacks a component takes part in. Components without per-frame work leave them
// off, so they cost nothing per frame.
enum class Ticks : std::uint8_t { None = 0, Update = 1, LateUpdate = 2, Both = 3 };

// The base of every behaviour attached to a scene object.
class Component : public Object {
 public:
  ~Component() override;

  // Components are placed by size in slabs (SlabPools), so that components of one kind made one
  // after another lie next to each other and a frame over them reads memory in order. A delete
  // through a base pointer hands back the dynamic type's size (the destructor is virtual).
  // Over-aligned components come from the global heap.
  static void* operator new(std::size_t size) { return SlabPools::Allocate(size); }
  static void* operator new(std::size_t size, std::align_val_t alignment) { return ::operator new(size, alignment); }
  static void operator delete(void* object, std::size_t size) noexcept { SlabPools::Free(object, size); }
  static void operator delete(void* object, std::size_t /*size*/, std::align_val_t alignment) noexcept {
    ::operator delete(object, alignment);
  }

  const std::string& Name() const override;
  GameObject& gameObject() const { return *m_gameObject; }
  Transform& transform() const;
  Engine& engine() const { return *m_engine; }

  bool enabled() const { return m_enabled; }
  void SetEnabled(bool value);
  bool isActiveAndEnabled() const;
  bool HasStarted() const { return m_started; }
  // Whether its per-frame callbacks run where it is listed for them: started, enabled and not being
  // destroyed, on an active object that is not being destroyed.
  bool CanTick() const { return m_canTick; }

  // Routines run on this component; they stop when it is destroyed or its object deactivated.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(const RoutineHandle& handle);
  void StopAllRoutines();

  // Copy of this component for a copied scene object; components that cannot be copied answer none.
  virtual std::unique_ptr<Component> CloneComponent() const { return nullptr; }

  // The engine's kind list this component is kept in while it is registered (a kind searched for
  // in per-frame paths names itself `ListedKind` and answers ListedKindSlotOf<itself>()); -1: none.
  virtual int ListedKindSlot() const { return -1; }

 protected:
  explicit Component(Ticks ticks = Ticks::Both);
  void SetTicks(Ticks ticks) {
    if (ticks != m_ticks) ChangeTicks(ticks);
  }
  Ticks ticks() const { return m_ticks; }
  // Tells the engine that what a tap on the UI hits may have changed (Engine::UIChangeStamp).
  void NoteUIChange() const;
  // Sets a field a tap's hit test reads, telling the engine when the value changes.
  template <class V>
  void SetHitField(V& field, const V& value) {
    if (field == value) return;
    field = value;
    NoteUIChange();
  }

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationFocus(bool /*focused*/) {}
  virtual void OnApplicationQuit() {}
  // CanTick has just changed (set by the engine, between the callbacks above): for a component
  // that mirrors it where the component itself is not read.
  virtual void OnCanTickChanged() {}

 private:
  friend class Engine;
  friend class GameObject;

  void ChangeTicks(Ticks ticks);

  // The engine's fields follow Object's in the component's first two cache lines and leave room in
  // the second for the first fields of a derived component, so a frame or a wake-up of a small
  // component reads two lines. Flags first: they fill the end of Object's layout.
  Ticks m_ticks;
  bool m_enabled = true;
  bool m_awoken = false;
  bool m_started = false;
  bool m_startQueued = false;
  bool m_enabledCalled = false;  // OnEnable ran and OnDisable has not
  // Started, enabled and not being destroyed, on an active object that is not being destroyed: set
  // by every change of these (Engine::RefreshCanTick), so a wake-up reads no scene object.
  bool m_canTick = false;
  GameObject* m_gameObject = nullptr;
  Engine* m_engine = nullptr;  // the object's engine, kept here so a wake-up does not read the object
  static constexpr std::uint32_t kNoIndex = static_cast<std::uint32_t>(-1);
  // The component's entry in the engine's tables of per-frame work (its places in the tick lists and
  // their wake-up queues), from registration until the component's teardown begins.
  std::uint32_t m_ticket = kNoIndex;
  std::uint32_t m_tickUpdateIndex = kNoIndex;  // slot in the changes waiting to be applied
};

}  // namespace platform
