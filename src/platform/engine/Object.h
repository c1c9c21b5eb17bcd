#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

namespace platform {

class Engine;
class Object;

// Shared between an object and the handles that refer to it; cleared when the object is destroyed.
struct ObjectLife {
  Object* target = nullptr;
};

// The base of everything the engine owns: scene objects and their components.
class Object {
 public:
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object();

  const std::string& Name() const { return m_name; }
  void SetName(std::string name) { m_name = std::move(name); }
  std::int64_t InstanceId() const { return m_instanceId; }
  // Destroy was asked for; the object stays readable until the end of the frame.
  bool IsDestroyPending() const { return m_destroyPending; }
  const std::shared_ptr<ObjectLife>& Life() const { return m_life; }

 protected:
  explicit Object(std::string name);

 private:
  friend class Engine;
  friend class GameObject;

  std::string m_name;
  std::int64_t m_instanceId;
  std::shared_ptr<ObjectLife> m_life;
  bool m_destroyPending = false;  // last: a derived class's small fields fill the space after it
};

// A checked reference to an engine object: reads as empty once the object is destroyed. Engine
// objects live on the main thread, so a read checks the life without locking it: a life that has not
// expired is still there to read.
template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}  // NOLINT(google-explicit-constructor)
  Handle(T* object)          // NOLINT(google-explicit-constructor)
      : m_object(object) {
    if (object) {
      const auto& life = static_cast<const Object*>(object)->Life();
      m_life = life;
      m_lifeSeen = life.get();
    }
  }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Handle(const Handle<U>& other)  // NOLINT(google-explicit-constructor)
      : Handle(other.Get()) {}

  T* Get() const { return m_lifeSeen && !m_life.expired() && m_lifeSeen->target ? m_object : nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Handle& other) const { return Get() == other.Get(); }
  bool operator==(const T* other) const { return Get() == other; }
  void Reset() {
    m_life.reset();
    m_lifeSeen = nullptr;
    m_object = nullptr;
  }

 private:
  std::weak_ptr<ObjectLife> m_life;
  const ObjectLife* m_lifeSeen = nullptr;  // read only while m_life has not expired
  T* m_object = nullptr;
};

}  // namespace platform
