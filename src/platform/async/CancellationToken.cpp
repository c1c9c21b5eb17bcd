#include "platform/async/CancellationToken.h"

#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "platform/async/TaskExceptions.h"

namespace platform {
namespace detail {

class CancellationState {
 public:
  bool IsCanceled() const {
    std::lock_guard lock(m_mutex);
    return m_canceled;
  }

  // Returns 0 when already canceled (the caller then runs the callback itself).
  std::uint64_t Add(std::function<void()> callback) {
    std::lock_guard lock(m_mutex);
    if (m_canceled) return 0;
    const std::uint64_t id = ++m_lastId;
    m_callbacks.push_back({id, std::move(callback)});
    return id;
  }

  void Remove(std::uint64_t id) {
    std::unique_lock lock(m_mutex);
    for (auto it = m_callbacks.begin(); it != m_callbacks.end(); ++it) {
      if (it->id == id) {
        m_callbacks.erase(it);
        return;
      }
    }
    // Not queued any more: it has run, or it is running now. A callback that unregisters itself
    // must not wait for itself.
    if (m_runningId == id && m_runningThread != std::this_thread::get_id()) {
      m_callbackDone.wait(lock, [&] { return m_runningId != id; });
    }
  }

  void Cancel() {
    std::vector<std::exception_ptr> failures;
    std::unique_lock lock(m_mutex);
    if (m_canceled) return;
    m_canceled = true;
    m_runningThread = std::this_thread::get_id();
    // Callbacks are taken one at a time so that an Unregister racing with Cancel either removes a
    // callback before it starts or waits for it to finish.
    while (!m_callbacks.empty()) {
      Entry entry = std::move(m_callbacks.front());
      m_callbacks.erase(m_callbacks.begin());
      m_runningId = entry.id;
      lock.unlock();
      try {
        entry.callback();
      } catch (...) {
        failures.push_back(std::current_exception());
      }
      entry.callback = nullptr;  // captures go before a waiting Unregister returns
      lock.lock();
      m_runningId = 0;
      m_callbackDone.notify_all();
    }
    lock.unlock();
    if (!failures.empty()) throw AggregateException(std::move(failures));
  }

 private:
  struct Entry {
    std::uint64_t id = 0;
    std::function<void()> callback;
  };

  mutable std::mutex m_mutex;
  std::condition_variable m_callbackDone;
  bool m_canceled = false;
  std::uint64_t m_lastId = 0;
  std::uint64_t m_runningId = 0;
  std::thread::id m_runningThread;
  std::vector<Entry> m_callbacks;
};

}  // namespace detail

CancellationRegistration::CancellationRegistration(std::weak_ptr<detail::CancellationState> state, std::uint64_t id)
    : m_state(std::move(state)), m_id(id) {}

CancellationRegistration::CancellationRegistration(CancellationRegistration&& other) noexcept
    : m_state(std::move(other.m_state)), m_id(std::exchange(other.m_id, 0)) {}

CancellationRegistration& CancellationRegistration::operator=(CancellationRegistration&& other) noexcept {
  if (this != &other) {
    Unregister();
    m_state = std::move(other.m_state);
    m_id = std::exchange(other.m_id, 0);
  }
  return *this;
}

CancellationRegistration::~CancellationRegistration() {
  Unregister();
}

void CancellationRegistration::Unregister() {
  const std::uint64_t id = std::exchange(m_id, 0);
  if (id == 0) return;
  if (const std::shared_ptr<detail::CancellationState> state = m_state.lock()) state->Remove(id);
  m_state.reset();
}

bool CancellationToken::IsCancellationRequested() const {
  return m_state && m_state->IsCanceled();
}

void CancellationToken::ThrowIfCancellationRequested() const {
  if (IsCancellationRequested()) throw OperationCanceledException();
}

CancellationRegistration CancellationToken::Register(std::function<void()> callback) const {
  if (!m_state || !callback) return {};
  const std::uint64_t id = m_state->Add(callback);
  if (id == 0) {
    callback();
    return {};
  }
  return CancellationRegistration(m_state, id);
}

CancellationTokenSource::CancellationTokenSource() : m_state(std::make_shared<detail::CancellationState>()) {}

bool CancellationTokenSource::IsCancellationRequested() const {
  return m_state->IsCanceled();
}

void CancellationTokenSource::Cancel() {
  m_state->Cancel();
}

}  // namespace platform
