#include "platform/async/MainThread.h"

#include <memory>
#include <mutex>
#include <utility>

namespace platform {
namespace {

struct DispatcherSlot {
  std::mutex mutex;
  std::shared_ptr<const MainThreadPost> post;
};

DispatcherSlot& Slot() {
  static DispatcherSlot s_slot;
  return s_slot;
}

std::shared_ptr<const MainThreadPost> CurrentPost() {
  DispatcherSlot& slot = Slot();
  std::lock_guard lock(slot.mutex);
  return slot.post;
}

}  // namespace

void SetMainThreadDispatcher(MainThreadPost post) {
  std::shared_ptr<const MainThreadPost> installed;
  if (post) installed = std::make_shared<const MainThreadPost>(std::move(post));
  DispatcherSlot& slot = Slot();
  std::lock_guard lock(slot.mutex);
  // The previous hook is destroyed after the lock is released (locals go in reverse order).
  slot.post.swap(installed);
}

void PostToMainThread(std::function<void()> action) {
  if (!action) return;
  // The hook is copied out so that it runs without the lock and survives a concurrent replacement.
  if (const std::shared_ptr<const MainThreadPost> post = CurrentPost()) {
    (*post)(std::move(action));
    return;
  }
  action();
}

bool HasMainThreadDispatcher() {
  return CurrentPost() != nullptr;
}

std::atomic<std::size_t>& detail::QueuedContinuationCount() {
  static std::atomic<std::size_t> s_count{0};
  return s_count;
}

std::size_t QueuedMainThreadContinuations() {
  return detail::QueuedContinuationCount().load(std::memory_order_acquire);
}

}  // namespace platform
