#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>

namespace platform {

class Engine;

// Whether one object still lives, as handles and routines check it: the object's life cell and the
// generation the cell had when the check was made. A cell moves to its next generation when its
// object is destroyed and is then reused by a later object; cells are never freed, so a check stays
// readable after its object is gone. Copying a check copies two words and touches nothing else, and
// the cells of objects made together lie together.
class LifeCheck {
 public:
  LifeCheck() = default;
  bool Alive() const { return m_cell && *m_cell == m_generation; }

 private:
  friend class Object;
  LifeCheck(const std::uint32_t* cell, std::uint32_t generation) : m_cell(cell), m_generation(generation) {}
  const std::uint32_t* m_cell = nullptr;
  std::uint32_t m_generation = 0;
};

// The base of everything the engine owns: scene objects and their components.
class Object {
 public:
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object();

  // A scene object's own name; a component answers with its object's.
  virtual const std::string& Name() const = 0;
  std::int64_t InstanceId() const { return m_instanceId; }
  // Destroy was asked for; the object stays readable until the end of the frame.
  bool IsDestroyPending() const { return m_destroyPending; }
  // A check that reads as alive until this object is destroyed.
  LifeCheck Life() const { return LifeCheck(m_lifeCell, *m_lifeCell); }

 protected:
  Object();

 private:
  friend class Engine;
  friend class GameObject;

  std::int64_t m_instanceId;
  std::uint32_t* m_lifeCell;  // this object's life cell, at the generation it has while this object lives
  bool m_destroyPending = false;  // last: a derived class's small fields fill the space after it
};

// A checked reference to an engine object: reads as empty once the object is destroyed. Engine
// objects live on the main thread, so a read checks the object's life cell without locking it.
template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}  // NOLINT(google-explicit-constructor)
  Handle(T* object)          // NOLINT(google-explicit-constructor)
      : m_object(object) {
    if (object) m_life = static_cast<const Object*>(object)->Life();
  }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Handle(const Handle<U>& other)  // NOLINT(google-explicit-constructor)
      : Handle(other.Get()) {}

  T* Get() const { return m_life.Alive() ? m_object : nullptr; }
  // Where the object was, alive or not, for asking for its memory ahead of use only (a prefetch
  // never faults); never read through it.
  const void* Address() const { return m_object; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Handle& other) const { return Get() == other.Get(); }
  bool operator==(const T* other) const { return Get() == other; }
  void Reset() {
    m_life = {};
    m_object = nullptr;
  }

 private:
  LifeCheck m_life;
  T* m_object = nullptr;
};

}  // namespace platform
