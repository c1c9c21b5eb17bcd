#pragma once

#include <any>
#include <memory>
#include <typeinfo>
#include <utility>

namespace ashvale {

// A payload of any type, or none, passed through event queues without regard to its type.
// Copies share one immutable boxed value, so handing a payload to many listeners allocates
// nothing; the box is made once, when the sender raises the event.
class BoxedValue {
 public:
  BoxedValue() = default;

  template <class T>
  static BoxedValue Box(T value) {
    BoxedValue boxed;
    boxed.m_value = std::make_shared<const std::any>(std::move(value));
    return boxed;
  }

  bool HasValue() const { return m_value != nullptr; }
  explicit operator bool() const { return HasValue(); }

  // The boxed value when it is exactly a T; none for another type or an empty box.
  template <class T>
  const T* As() const {
    return m_value ? std::any_cast<T>(m_value.get()) : nullptr;
  }
  template <class T>
  bool Is() const {
    return As<T>() != nullptr;
  }
  // typeid(void) for an empty box.
  const std::type_info& Type() const { return m_value ? m_value->type() : typeid(void); }

 private:
  std::shared_ptr<const std::any> m_value;
};

}  // namespace ashvale
