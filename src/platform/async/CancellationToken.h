#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace platform {

namespace detail {
class CancellationState;
}

// Undoes one CancellationToken::Register. Unregistering (or destroying the handle) guarantees the
// callback will not start any more; when it is running on another thread at that moment, the call
// waits until it has returned, so the callback's captures may be released right after. Move-only.
class CancellationRegistration {
 public:
  CancellationRegistration() = default;
  CancellationRegistration(CancellationRegistration&& other) noexcept;
  CancellationRegistration& operator=(CancellationRegistration&& other) noexcept;
  CancellationRegistration(const CancellationRegistration&) = delete;
  CancellationRegistration& operator=(const CancellationRegistration&) = delete;
  ~CancellationRegistration();

  void Unregister();

 private:
  friend class CancellationToken;
  CancellationRegistration(std::weak_ptr<detail::CancellationState> state, std::uint64_t id);

  std::weak_ptr<detail::CancellationState> m_state;
  std::uint64_t m_id = 0;
};

// The observing side of a cancellation. A default token can never be canceled.
class CancellationToken {
 public:
  CancellationToken() = default;

  static CancellationToken None() { return {}; }

  bool IsCancellationRequested() const;
  bool CanBeCanceled() const { return m_state != nullptr; }

  // Throws OperationCanceledException once cancellation is requested.
  void ThrowIfCancellationRequested() const;

  // Runs the callback when cancellation is requested, on the thread that calls Cancel; at once, on
  // this thread, when it already was. A token that cannot be canceled never calls it.
  [[nodiscard]] CancellationRegistration Register(std::function<void()> callback) const;

 private:
  friend class CancellationTokenSource;
  explicit CancellationToken(std::shared_ptr<detail::CancellationState> state) : m_state(std::move(state)) {}

  std::shared_ptr<detail::CancellationState> m_state;
};

// The canceling side. Copies share one cancellation.
class CancellationTokenSource {
 public:
  CancellationTokenSource();

  CancellationToken Token() const { return CancellationToken(m_state); }
  bool IsCancellationRequested() const;

  // Requests cancellation and runs the registered callbacks in registration order, on this thread.
  // Only the first call does anything. When callbacks throw, the others still run and an
  // AggregateException of their failures is thrown at the end.
  void Cancel();

 private:
  std::shared_ptr<detail::CancellationState> m_state;
};

}  // namespace platform
