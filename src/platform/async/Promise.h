#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "platform/async/TaskExceptions.h"

namespace platform {

enum class PromiseState { Pending, Resolved, Rejected };

class Promise;
template <typename T>
class ValuePromise;

namespace detail {

// The shared state behind a promise handle. Settling and subscribing are safe from any thread;
// continuations run outside the lock, on the thread that settles (or, for a promise that is already
// settled, on the thread that subscribes, inside the subscribing call).
template <typename V>
class PromiseCore {
 public:
  using Continuation = std::function<void(const PromiseCore&)>;

  PromiseState State() const {
    std::lock_guard lock(m_mutex);
    return m_state;
  }

  bool Resolve(V value) {
    return Settle([&] { m_value.emplace(std::move(value)); }, PromiseState::Resolved);
  }

  bool Reject(std::exception_ptr error) {
    if (!error) error = MissingExceptionError("promise rejected");
    return Settle([&] { m_error = std::move(error); }, PromiseState::Rejected);
  }

  // Runs the continuation once the promise is settled: at once when it already is.
  void Subscribe(Continuation continuation) {
    {
      std::lock_guard lock(m_mutex);
      if (m_state == PromiseState::Pending) {
        m_continuations.push_back(std::move(continuation));
        return;
      }
    }
    continuation(*this);
  }

  // Read by continuations only: once settled these never change again.
  PromiseState SettledState() const { return m_state; }
  const V& Value() const { return *m_value; }
  const std::exception_ptr& Error() const { return m_error; }

 private:
  template <typename Store>
  bool Settle(Store&& store, PromiseState state) {
    std::vector<Continuation> continuations;
    {
      std::lock_guard lock(m_mutex);
      if (m_state != PromiseState::Pending) return false;
      store();
      m_state = state;
      continuations.swap(m_continuations);
    }
    for (Continuation& continuation : continuations) continuation(*this);
    return true;
  }

  mutable std::mutex m_mutex;
  PromiseState m_state = PromiseState::Pending;
  std::optional<V> m_value;
  std::exception_ptr m_error;
  std::vector<Continuation> m_continuations;
};

// The promise type a chained step produces: a step returning nothing or a Promise gives a Promise,
// one returning a ValuePromise<U> or a plain U gives a ValuePromise<U>.
template <typename R>
struct ChainOf {
  using Type = ValuePromise<R>;
};
template <>
struct ChainOf<void> {
  using Type = Promise;
};
template <>
struct ChainOf<Promise> {
  using Type = Promise;
};
template <typename U>
struct ChainOf<ValuePromise<U>> {
  using Type = ValuePromise<U>;
};

template <typename R>
inline constexpr bool kIsPromise = false;
template <>
inline constexpr bool kIsPromise<Promise> = true;
template <typename U>
inline constexpr bool kIsPromise<ValuePromise<U>> = true;

struct PromiseAccess;

}  // namespace detail

// A promise without a value. Handles are cheap to copy and share one state. A continuation attached
// to a settled promise runs at once, inside the Then/Catch call; otherwise it runs inside the call
// that settles the promise, in the order the continuations were attached. Continuations and the
// steps they wrap must be copyable.
class Promise {
 public:
  // A new pending promise.
  Promise();

  static Promise Resolved();
  // A null error is replaced by a std::invalid_argument so that handlers always get an exception.
  static Promise Rejected(std::exception_ptr error);

  // Settle the promise; true when this call settled it. Settling an already settled promise
  // changes nothing and answers false.
  bool Resolve();
  bool Reject(std::exception_ptr error);

  PromiseState State() const;
  bool IsPending() const { return State() == PromiseState::Pending; }

  // Chains a step that runs when this promise resolves. The step takes no argument and returns
  // nothing (the next promise resolves when it returns), a Promise or ValuePromise<U> (the next
  // promise follows it) or a plain value U (the next promise resolves with it). A rejection skips
  // the step and passes on; an exception thrown by the step rejects the next promise.
  template <typename F>
  auto Then(F step) const -> typename detail::ChainOf<std::remove_cvref_t<std::invoke_result_t<F&>>>::Type;

  // The failure handler of a chain: handler(std::exception_ptr) runs when this promise is
  // rejected. The returned promise resolves when this one resolves or the handler returns, and is
  // rejected when the handler throws.
  template <typename F>
  Promise Catch(F handler) const;

 private:
  friend struct detail::PromiseAccess;
  using Core = detail::PromiseCore<std::monostate>;

  std::shared_ptr<Core> m_core;
};

// A promise that resolves with a value of T (copyable; steps receive it as const T&).
template <typename T>
class ValuePromise {
  static_assert(!std::is_void_v<T> && !std::is_reference_v<T>, "use Promise for a promise without a value");

 public:
  ValuePromise() : m_core(std::make_shared<Core>()) {}

  static ValuePromise Resolved(T value) {
    ValuePromise promise;
    promise.Resolve(std::move(value));
    return promise;
  }

  static ValuePromise Rejected(std::exception_ptr error) {
    ValuePromise promise;
    promise.Reject(std::move(error));
    return promise;
  }

  bool Resolve(T value) {
    const std::shared_ptr<Core> core = m_core;  // continuations may drop the last other handle
    return core->Resolve(std::move(value));
  }

  bool Reject(std::exception_ptr error) {
    const std::shared_ptr<Core> core = m_core;
    return core->Reject(std::move(error));
  }

  PromiseState State() const { return m_core->State(); }
  bool IsPending() const { return State() == PromiseState::Pending; }

  // As Promise::Then; the step takes the value (const T&) or no argument.
  template <typename F>
  auto Then(F step) const;

  template <typename F>
  Promise Catch(F handler) const;

 private:
  friend struct detail::PromiseAccess;
  using Core = detail::PromiseCore<T>;

  std::shared_ptr<Core> m_core;
};

namespace detail {

struct PromiseAccess {
  template <typename P>
  static const auto& CoreOf(const P& promise) {
    return promise.m_core;
  }
};

// Settles `next` as `inner` settles.
template <typename Next>
void Follow(const Promise& inner, Next next) {
  PromiseAccess::CoreOf(inner)->Subscribe([next](const PromiseCore<std::monostate>& source) mutable {
    if (source.SettledState() == PromiseState::Resolved) {
      next.Resolve();
    } else {
      next.Reject(source.Error());
    }
  });
}

template <typename U, typename Next>
void Follow(const ValuePromise<U>& inner, Next next) {
  PromiseAccess::CoreOf(inner)->Subscribe([next](const PromiseCore<U>& source) mutable {
    if (source.SettledState() == PromiseState::Resolved) {
      next.Resolve(source.Value());
    } else {
      next.Reject(source.Error());
    }
  });
}

// Runs one step and settles `next` from its outcome.
template <typename Next, typename Invoke>
void RunStep(Next& next, Invoke&& invoke) {
  using R = std::remove_cvref_t<std::invoke_result_t<Invoke&>>;
  if constexpr (std::is_void_v<R>) {
    try {
      invoke();
    } catch (...) {
      next.Reject(std::current_exception());
      return;
    }
    next.Resolve();
  } else {
    std::optional<R> result;
    try {
      result.emplace(invoke());
    } catch (...) {
      next.Reject(std::current_exception());
      return;
    }
    if constexpr (kIsPromise<R>) {
      Follow(*result, next);
    } else {
      next.Resolve(std::move(*result));
    }
  }
}

template <typename V, typename F>
Promise CatchFrom(PromiseCore<V>& core, F handler) {
  static_assert(std::is_invocable_v<F&, std::exception_ptr>, "a Catch handler takes the std::exception_ptr");
  Promise next;
  core.Subscribe([next, handler = std::move(handler)](const PromiseCore<V>& source) mutable {
    if (source.SettledState() == PromiseState::Resolved) {
      next.Resolve();
      return;
    }
    try {
      handler(source.Error());
    } catch (...) {
      next.Reject(std::current_exception());
      return;
    }
    next.Resolve();
  });
  return next;
}

}  // namespace detail

template <typename F>
auto Promise::Then(F step) const -> typename detail::ChainOf<std::remove_cvref_t<std::invoke_result_t<F&>>>::Type {
  using Next = typename detail::ChainOf<std::remove_cvref_t<std::invoke_result_t<F&>>>::Type;
  Next next;
  m_core->Subscribe([next, step = std::move(step)](const Core& source) mutable {
    if (source.SettledState() == PromiseState::Rejected) {
      next.Reject(source.Error());
      return;
    }
    detail::RunStep(next, step);
  });
  return next;
}

template <typename F>
Promise Promise::Catch(F handler) const {
  return detail::CatchFrom(*m_core, std::move(handler));
}

template <typename T>
template <typename F>
auto ValuePromise<T>::Then(F step) const {
  constexpr bool kTakesValue = std::is_invocable_v<F&, const T&>;
  static_assert(kTakesValue || std::is_invocable_v<F&>, "a Then step takes the value (const T&) or nothing");
  using R = std::conditional_t<kTakesValue, std::invoke_result<F&, const T&>, std::invoke_result<F&>>;
  using Next = typename detail::ChainOf<std::remove_cvref_t<typename R::type>>::Type;
  Next next;
  m_core->Subscribe([next, step = std::move(step)](const Core& source) mutable {
    if (source.SettledState() == PromiseState::Rejected) {
      next.Reject(source.Error());
      return;
    }
    if constexpr (kTakesValue) {
      detail::RunStep(next, [&]() -> decltype(auto) { return step(source.Value()); });
    } else {
      detail::RunStep(next, step);
    }
  });
  return next;
}

template <typename T>
template <typename F>
Promise ValuePromise<T>::Catch(F handler) const {
  return detail::CatchFrom(*m_core, std::move(handler));
}

}  // namespace platform
