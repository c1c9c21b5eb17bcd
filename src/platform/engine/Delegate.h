#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <utility>

namespace platform {

// A callable with an identity, so listener lists can find and remove it again.
// Two delegates are equal when they bind the same member function to the same object, the same
// free function, or are copies of one delegate made from a lambda.
template <class Signature>
class Delegate;

template <class R, class... Args>
class Delegate<R(Args...)> {
 public:
  Delegate() = default;

  // From any callable: a fresh identity that its copies share.
  template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, Delegate> &&
                                              std::is_invocable_r_v<R, F&, Args...>>>
  Delegate(F&& f)  // NOLINT(google-explicit-constructor): delegates convert from lambdas like events do
      : m_fn(std::forward<F>(f)), m_target(nullptr), m_method(NextIdentity()) {}

  // From a free function: its address is the identity.
  static Delegate FromFunction(R (*fn)(Args...)) {
    Delegate d;
    d.m_fn = fn;
    d.m_target = nullptr;
    d.m_method = reinterpret_cast<std::uintptr_t>(fn);
    return d;
  }

  // A member function bound to an object: the pair is the identity.
  template <auto Method, class T>
  static Delegate Bind(T* object) {
    Delegate d;
    d.m_fn = [object](Args... args) -> R { return (object->*Method)(std::forward<Args>(args)...); };
    d.m_target = object;
    d.m_method = reinterpret_cast<std::uintptr_t>(&Thunk<Method>);
    return d;
  }

  R operator()(Args... args) const { return m_fn(std::forward<Args>(args)...); }
  explicit operator bool() const { return static_cast<bool>(m_fn); }
  bool operator==(const Delegate& other) const {
    return m_fn && other.m_fn && m_target == other.m_target && m_method == other.m_method;
  }
  const void* Target() const { return m_target; }

 private:
  template <auto Method>
  static void Thunk() {}

  static std::uintptr_t NextIdentity() {
    // Odd numbers never collide with function addresses, which are at least 2-aligned.
    static std::atomic<std::uintptr_t> counter{1};
    return counter.fetch_add(2);
  }

  std::function<R(Args...)> m_fn;
  const void* m_target = nullptr;
  std::uintptr_t m_method = 0;
};

}  // namespace platform
