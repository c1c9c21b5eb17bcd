#pragma once

#include <functional>

namespace platform {

// A running tween as far as its waiters need it: it is active until it completes or is killed,
// and runs its completion action once when it completes.
class Tween {
 public:
  using Callback = std::function<void()>;

  Tween() = default;
  Tween(const Tween&) = delete;
  Tween& operator=(const Tween&) = delete;

  // Sets the completion action, replacing any earlier one.
  Tween& SetOnComplete(Callback action);
  bool HasOnComplete() const { return static_cast<bool>(m_onComplete); }

  // Ends an active tween and runs its completion action; nothing for an inactive one.
  void Complete();
  // Ends an active tween without running its completion action.
  void Kill();
  bool IsActive() const { return m_active; }

 private:
  Callback m_onComplete;
  bool m_active = true;
};

}  // namespace platform
