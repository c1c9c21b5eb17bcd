#pragma once

#include <functional>
#include <memory>

#include "platform/async/Task.h"
#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"

namespace ashvale {

class NkStorageSession;

// The storage client's main-thread delivery: socket notifications, completion callbacks and
// connection events are queued from any thread (a lock-free FIFO) and run on the main thread,
// drained to empty once per frame. It also passes the application's pause and focus changes to
// the session. Lives on the hidden object "QuorStorageAsyncMessages", kept across scene changes.
class NkNotificationQueue final : public platform::Component {
 public:
  using Action = std::function<void()>;
  static constexpr const char* kObjectName = "QuorStorageAsyncMessages";

  NkNotificationQueue();
  ~NkNotificationQueue() override;

  // The live queue, created on the current engine at the first call with that session (a live
  // queue keeps its session); none without an engine.
  static NkNotificationQueue* Instance(NkStorageSession* session);
  static bool Exists();
  // The queue is the live one (not one whose object is gone): a session that outlived its engine
  // must not post to a destroyed queue.
  static bool IsLive(const NkNotificationQueue* queue);
  // The session is going away: the live queue stops using it (and stops draining).
  static void Forget(NkStorageSession* session);

  // Any thread: the action runs once on the main thread in the next drain; a throw is logged and
  // the drain goes on.
  void Enqueue(Action action);
  // Any thread: the routine starts on this object in the next drain (its first step at once).
  void Enqueue(platform::Routine routine);
  // Any thread: completes with true once the action has run, false when it threw.
  platform::Task<bool> EnqueueAsync(Action action);

  // Whether the application is paused or out of focus, as last signalled.
  bool Paused() const { return m_paused; }
  NkStorageSession* Session() const { return m_session; }

 protected:
  void Update() override;
  void OnApplicationFocus(bool focused) override;
  void OnApplicationPause(bool paused) override;

 private:
  struct Fifo;
  void PauseChanged(bool paused);

  std::shared_ptr<Fifo> m_fifo;
  NkStorageSession* m_session = nullptr;
  bool m_paused = false;
};

}  // namespace ashvale
