#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "platform/nakama/NakamaSocket.h"
#include "save/remote/NkStorageSession.h"

namespace ashvale {

class NkNakamaQueue;
class NkNotificationQueue;

// The last event of one kind on a connection: its data, the millisecond part (0..999) of the UTC
// clock when it came, and how many came.
template <class T>
struct NkSocketInfo {
  T Data{};
  std::int64_t LastTouch = 0;
  std::int64_t TouchCount = 0;
};

// The realtime connection of a storage session: its socket, which raises its events on its own
// thread. The handlers write only this object's fields (behind its lock) and its duplicate map
// there; everything that changes the session, the ownership state or reaches the game is handed to
// the main thread through the session's notification queue or transaction queue. A close started
// by Disconnect is never handled: the handlers are detached first.
class NkConnection final : public INkConnection, public std::enable_shared_from_this<NkConnection> {
 public:
  using Clock = std::chrono::system_clock;
  // A batch id is remembered this long (per connection) to drop the server's repeats.
  static constexpr std::chrono::minutes kDuplicateWindow{20};

  // Creates the socket from the session's client (none without one) and attaches the handlers.
  explicit NkConnection(NkStorageSession& session);
  ~NkConnection() override;
  NkConnection(const NkConnection&) = delete;
  NkConnection& operator=(const NkConnection&) = delete;

  platform::Task<NkError> Connect(bool appearOnline, int timeout, NkRetry retry, NkCanceller canceller) override;
  void Disconnect() override;
  // Disconnects whose socket close has not ended yet: each resumes on a later main-thread frame,
  // and one cut off by the end of the frames stays suspended for good. Any thread.
  static int DisconnectsUnderWay();
  bool HasSocket() const override { return m_socket != nullptr; }
  platform::Task<platform::nakama::RpcResult> Rpc(const std::string& name, const std::string& payload) override;
  platform::nakama::Socket* GetSocket() const override { return m_socket.get(); }

  // The socket's handlers (socket thread).
  void ClosedCall();
  void ConnectedCall();
  void ReceivedErrorCall(const platform::nakama::NakamaException* error);
  void ReceivedNotificationCall(const platform::nakama::Notification& notification);

  // True for a batch id this connection has delivered in the last 20 minutes; a new one is
  // remembered. A blank id is never a duplicate and is not remembered. Any thread.
  bool IsPresenceChannelDuplicate(const std::string& batchId);

  const std::string& Handle() const { return m_handle; }
  bool Invalid() const { return m_invalid; }
  std::int64_t InitStamp() const { return m_initStamp; }
  std::int64_t ExceptionStamp() const { return m_exceptionStamp; }
  std::string ExceptionMessage() const;
  NkSocketInfo<bool> ClosedInfo() const;
  NkSocketInfo<bool> ConnectedInfo() const;
  NkSocketInfo<std::exception_ptr> ReceivedErrorInfo() const;
  NkSocketInfo<platform::nakama::Notification> ReceivedNotificationInfo() const;

  // The clock of the duplicate map; tests step it.
  void SetClockForTests(std::function<Clock::time_point()> now);

 private:
  // The session's queues while they are live; none once their objects are gone.
  NkNotificationQueue* LiveNotifyQueue() const;
  NkNakamaQueue* LiveTxQueue() const;
  static platform::Task<NkError> ConnectWork(std::shared_ptr<NkConnection> self, bool appearOnline, int timeout,
                                             NkCanceller canceller);
  static platform::Task<void> DisconnectWork(std::shared_ptr<NkConnection> self);
  void Attach();
  void Detach();
  // Hands work to the main thread: the notification queue, else the transaction queue, else the
  // engine's main-thread dispatcher.
  bool PostToMain(std::function<void()> action);
  // Closed and Connected are empty hooks run on the main thread.
  void Closed() {}
  void Connected() {}
  // Queues the work of a storage notification for the main thread; others are only counted.
  void HandOverNotification(const platform::nakama::Notification& notification);
  template <class T>
  void Touch(NkSocketInfo<T>& info, T data);

  NkStorageSession& m_session;
  // The session's life, taken while it surely lives: work handed to the main thread checks it
  // without reading the session, which may have gone while this connection is still held.
  std::weak_ptr<const void> m_sessionLife;
  std::string m_handle;
  std::atomic<bool> m_invalid{true};
  std::int64_t m_initStamp = 0;
  std::atomic<std::int64_t> m_exceptionStamp{0};

  mutable std::mutex m_mutex;  // the records and the message below
  std::string m_exceptionMessage;
  NkSocketInfo<bool> m_closedInfo;
  NkSocketInfo<bool> m_connectedInfo;
  NkSocketInfo<std::exception_ptr> m_receivedErrorInfo;
  NkSocketInfo<platform::nakama::Notification> m_receivedNotificationInfo;

  std::mutex m_handledMutex;
  std::map<std::string, Clock::time_point> m_handled;
  std::function<Clock::time_point()> m_now;

  // Last: destroyed first, so its thread has ended before the fields its handlers use go.
  std::unique_ptr<platform::nakama::Socket> m_socket;
};

}  // namespace ashvale
