#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "platform/async/Task.h"
#include "platform/engine/Component.h"
#include "save/remote/NkStorageSession.h"

namespace ashvale {

// The storage client's transaction queue: record RPCs, (re)authentication, the linking of a login,
// invalidation and reconnects are asked for from any thread and started on the main thread at the
// next frame, in the order asked. Work is not waited for: once a piece waits on the network the
// drain goes on. Lives on the hidden object "QuorStorageTxQueue", kept across scene changes.
class NkNakamaQueue final : public platform::Component {
 public:
  using Action = std::function<void()>;
  static constexpr const char* kObjectName = "QuorStorageTxQueue";

  NkNakamaQueue();
  ~NkNakamaQueue() override;

  // The live queue, created on the current engine at the first call; none without an engine.
  static NkNakamaQueue* Instance();
  static bool Exists();
  // The queue is the live one (not one whose object is gone): a session that outlived its engine
  // must not post to a destroyed queue.
  static bool IsLive(const NkNakamaQueue* queue);

  // Any thread: the action runs once on the main thread in the next drain.
  void Enqueue(Action action);

  platform::Task<NkError> EnqueueUpdateAuth(NkStorageSession* session, std::string context, bool ignoreConnecting,
                                            NkRetry retry, NkCanceller canceller);
  platform::Task<NkResp> EnequeRpc(NkStorageSession* session, std::string name, std::string payload, NkRetry retry,
                                   NkCanceller canceller);
  // Links the login to the current account, then signs in with it.
  platform::Task<NkError> LinkConnect(NkStorageSession* session, std::string authToken, int authType, NkRetry retry,
                                      NkCanceller canceller);
  void EnqueueInvalidate(NkStorageSession* session, std::string context);
  // Invalidates and signs in again after a growing delay; nothing waits for it.
  void Reconnect(NkStorageSession* session);

  // The delay of a reconnect attempt (1-based) with the random part drawn already.
  static int ReconnectDelaySeconds(int randomPart, int attempt, int maxBackoffIntervals);
  int Reconnects() const { return _reconnects; }

 protected:
  void Awake() override;
  void Update() override;

 private:
  struct Fifo;
  platform::Task<void> ReconnectWork(NkStorageSession* session);
  platform::Task<void> AfterReconnectDelay(NkStorageSession* session);
  static platform::Task<NkError> LinkWork(NkStorageSession* session, std::string authToken, int authType, NkRetry retry,
                                          NkCanceller canceller);

  std::shared_ptr<Fifo> _fifo;
  int _reconnects = 0;
};

}  // namespace ashvale
