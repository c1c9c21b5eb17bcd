/*
 * Drives one realtime socket for a storage session: it opens and closes the connection and turns
 * socket events into work for the main thread. The handlers run on the socket's thread, record
 * what happened under a mutex and queue closures, which check that the connection or session still
 * exists before using it. Storage notifications become ownership updates and optional callbacks,
 * with repeated batch ids dropped. Connect and Disconnect hold the object through
 * shared_from_this, so a shared_ptr must own it before either is called.
 */
#include "save/remote/NkConnection.h"

#include <atomic>
#include <thread>
#include <typeinfo>
#include <utility>

#include "core/GuidText.h"
#include "platform/async/MainThread.h"
#include "platform/async/TaskExceptions.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "save/remote/NkNakamaQueue.h"
#include "save/remote/NkNotificationQueue.h"
#include "save/remote/NkOwner.h"
#include "save/remote/NkStorageMessage.h"

namespace ashvale {

using platform::Task;
using platform::nakama::ApiError;
using platform::nakama::HandshakeError;
using platform::nakama::NakamaException;
using platform::nakama::Notification;

namespace {

// One count for all connections. It is atomic because a disconnect may end on a socket's thread as
// well as on the main thread.
std::atomic<int> g_disconnectsUnderWay{0};

// Counts a disconnect from its start to its end (the coroutine's frame ending with it).
struct DisconnectUnderWay {
  DisconnectUnderWay() { ++g_disconnectsUnderWay; }
  ~DisconnectUnderWay() { --g_disconnectsUnderWay; }
  DisconnectUnderWay(const DisconnectUnderWay&) = delete;
  DisconnectUnderWay& operator=(const DisconnectUnderWay&) = delete;
};

// The millisecond part (0..999) of the UTC clock.
std::int64_t MillisecondStamp() {
  // A clock at 1700000000123 ms gives 123. The value starts over each second, so it is the touch
  // count, not the stamp, that shows whether a new event came in.
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  return std::chrono::duration_cast<std::chrono::milliseconds>(now).count() % 1000;
}

}  // namespace

// A std::exception from making the socket or attaching the handlers does not leave the
// constructor: it is kept as the exception stamp and message for the owner to look at.
NkConnection::NkConnection(NkStorageSession& session)
    : m_session(session),
      m_sessionLife(session.Life()),
      m_initStamp(MillisecondStamp()),
      m_now([] { return Clock::now(); }) {
  for (auto* stamp : {&m_closedInfo.LastTouch, &m_connectedInfo.LastTouch}) *stamp = m_initStamp;
  // These two hold other data types than the pair above, so they cannot share its array of
  // pointers.
  m_receivedErrorInfo.LastTouch = m_initStamp;
  m_receivedNotificationInfo.LastTouch = m_initStamp;
  // Without a client instance no socket is made; Attach then throws below, which marks the
  // connection invalid.
  if (session.NakamaClientInstance) {
    try {
      m_socket = std::make_unique<platform::nakama::Socket>(
          *session.NakamaClientInstance, platform::nakama::SocketEventThread::Socket,
          platform::nakama::SocketTlsSettings{}, session.RealtimeTimeouts);
      // The storage server greets each connection with its status (the connect waits for it).
      m_socket->SetGreetedOnConnect(true);
    } catch (const std::exception& error) {
      m_exceptionStamp = m_initStamp;
      m_exceptionMessage = NkStorageSession::SafeMsg(&error);
      return;
    }
  }
  try {
    m_handle = NewGuidText();
    Attach();
  } catch (const std::exception& error) {
    m_invalid = true;
    m_exceptionStamp = m_initStamp;
    m_exceptionMessage = error.what();
  }
}

// The handlers capture a plain `this`, so they are taken off the socket before the members go.
// After a finished disconnect there is no socket left to clear.
NkConnection::~NkConnection() {
  if (m_socket) Detach();
}

void NkConnection::Attach() {
  if (!m_socket) throw std::runtime_error("NkConnection: no socket to attach the handlers to");
  m_socket->SetClosed([this](const std::string&) { ClosedCall(); });
  m_socket->SetConnected([this] { ConnectedCall(); });
  m_socket->SetReceivedError([this](const NakamaException& error) { ReceivedErrorCall(&error); });
  m_socket->SetReceivedNotification(
      [this](const Notification& notification) { ReceivedNotificationCall(notification); });
}

void NkConnection::Detach() {
  m_socket->SetClosed(nullptr);
  m_socket->SetConnected(nullptr);
  m_socket->SetReceivedError(nullptr);
  m_socket->SetReceivedNotification(nullptr);
}

// Data, stamp and count change under one lock, so a copy taken by a getter never mixes two events.
template <class T>
void NkConnection::Touch(NkSocketInfo<T>& info, T data) {
  std::lock_guard lock(m_mutex);
  info.Data = std::move(data);
  info.LastTouch = MillisecondStamp();
  ++info.TouchCount;
}

// The session holds a plain pointer to the queue, so IsLive is asked before the pointer is handed
// out; callers get null for a queue that has gone.
NkNotificationQueue* NkConnection::LiveNotifyQueue() const {
  NkNotificationQueue* queue = m_session.NotifyQueue;
  return NkNotificationQueue::IsLive(queue) ? queue : nullptr;
}

NkNakamaQueue* NkConnection::LiveTxQueue() const {
  NkNakamaQueue* queue = m_session.TxQueue;
  return NkNakamaQueue::IsLive(queue) ? queue : nullptr;
}

// Tries the notification queue, then the transaction queue, then the engine's dispatcher. False
// means that none of them was there and the action will not run.
bool NkConnection::PostToMain(std::function<void()> action) {
  if (NkNotificationQueue* queue = LiveNotifyQueue()) {
    queue->Enqueue(std::move(action));
    return true;
  }
  if (NkNakamaQueue* queue = LiveTxQueue()) {
    queue->Enqueue(std::move(action));
    return true;
  }
  // Never inline on the socket's thread: without an engine's dispatcher the work is dropped.
  if (!platform::HasMainThreadDispatcher()) return false;
  platform::PostToMainThread(std::move(action));
  return true;
}

// The shared pointer passed along lives in the coroutine's frame, so the connection outlasts the
// await even if the session lets go of it meanwhile.
Task<NkError> NkConnection::Connect(bool appearOnline, int timeout, NkRetry /*retry*/, NkCanceller canceller) {
  return ConnectWork(shared_from_this(), appearOnline, timeout, std::move(canceller));
}

Task<NkError> NkConnection::ConnectWork(std::shared_ptr<NkConnection> self, bool appearOnline, int timeout,
                                        NkCanceller canceller) {
  // Cancellation is looked at once, before the socket is touched; the connect call below is not
  // given the canceller.
  if (canceller.IsCancellationRequested()) co_return NkError::PlainCopyOf(NkError::ErrorCancelRequested);
  // The session's UpdateAuth maps this failure.
  if (!self->m_socket) throw std::runtime_error("NkConnection: the connection has no socket");
  if (self->m_socket->IsConnected()) co_return NkError::PlainCopyOf(NkError::ErrorOk);
  // Keeps a second ConnectAsync from starting on a socket that is still busy with the first. The
  // caller gets an error code of its own for this case and can tell it from a failed connect.
  if (self->m_socket->IsConnecting()) co_return NkError::PlainCopyOf(NkError::ErrorSocketConnecting);
  if (!self->m_session.NakamaSessionInstance) throw std::runtime_error("NkConnection: the session is not signed in");
  NkError result = NkError::PlainCopyOf(NkError::ErrorOk);
  try {
    co_await self->m_socket->ConnectAsync(*self->m_session.NakamaSessionInstance, appearOnline,
                                          std::chrono::milliseconds(timeout), "en");
  } catch (const ApiError& error) {
    // This branch alone has gRPC and HTTP codes to pass on, so it is kept apart from the other
    // socket failures.
    result = NkError::Make(NkError::ErrorNakamaRpcApiException, false, error.what());
    result.NakamaGrpcCode = error.GrpcStatus();
    result.NakamaStatusCode = error.HttpStatus();
  } catch (const NakamaException& error) {
    result = NkError::Make(NkError::ErrorNakamaSocketConnect, false, error.what());
  } catch (const std::exception& error) {
    {
      // ExceptionMessage() may read the text from another thread. The inner block releases the
      // lock before the error is built.
      std::lock_guard lock(self->m_mutex);
      self->m_exceptionMessage = NkStorageSession::SafeMsg(&error);
    }
    result = NkError::Make(NkError::ErrorNakamaSocketConnect, true, error.what());
  }
  // The socket's own state has the last word: if it is connected in spite of an exception, the
  // result is Ok. The pointer is tested again because a Disconnect during the await may have reset
  // it.
  if (self->m_socket && self->m_socket->IsConnected()) result = NkError::PlainCopyOf(NkError::ErrorOk);
  co_return result;
}

// The task is not awaited, so the caller learns nothing of the outcome here; DisconnectsUnderWay()
// tells whether closes are still running.
void NkConnection::Disconnect() {
  (void)DisconnectWork(shared_from_this());
}

int NkConnection::DisconnectsUnderWay() {
  return g_disconnectsUnderWay.load();
}

Task<void> NkConnection::DisconnectWork(std::shared_ptr<NkConnection> self) {
  // Declared first, as a local in the coroutine's frame, so that the count falls on each way out,
  // the early co_return included.
  const DisconnectUnderWay underWay;
  try {
    if (!self->m_socket) co_return;
    // The handlers go before the close: otherwise this intended close would run ClosedCall, and
    // with it the disconnect notice and possibly a reconnect.
    self->Detach();
    co_await self->m_socket->CloseAsync();
  } catch (const std::exception& error) {
    // A failed close is only logged; the socket is still given up below.
    platform::EngineLog::LogWarning(std::string("[NkConnection] closing the socket failed: ") + error.what());
  }
  // Both branches leave m_socket null, after which Rpc answers with its no-socket error and the
  // destructor skips Detach.
  if (platform::HasMainThreadDispatcher()) {
    self->m_socket.reset();  // resumed on the main thread
  } else {
    // Resumed on the socket's own thread (no engine runs): another thread waits for it to end.
    std::thread([socket = std::move(self->m_socket)]() mutable { socket.reset(); }).detach();
  }
}

Task<platform::nakama::RpcResult> NkConnection::Rpc(const std::string& name, const std::string& payload) {
  if (!m_socket) {
    // A missing socket gives a failed task and no direct throw, so the caller meets this error in
    // the same place as a failed call: at the await.
    return Task<platform::nakama::RpcResult>::FromException(
        std::make_exception_ptr(NakamaException("NkConnection: no socket", 0)));
  }
  return m_socket->RpcAsync(name, payload);
}

void NkConnection::ClosedCall() {
  // The whole body is guarded, here and in the other handlers, because an exception must not
  // escape into the socket's thread.
  try {
    // Set at once on this thread; the rest waits until the main thread gets to the queued work.
    m_invalid = true;
    // The session's state is the main thread's: the disconnect notice, the invalidation and the
    // reconnect all run there, and only while this is still the session's connection.
    std::weak_ptr<NkConnection> weak = weak_from_this();
    NkStorageSession* session = &m_session;
    PostToMain([weak, session, life = m_sessionLife] {
      const std::shared_ptr<NkConnection> self = weak.lock();
      // The order of the tests matters: `session` is a plain pointer and may be read only after
      // `life` shows that it still exists. The last test stops a late close of a replaced
      // connection from invalidating the session that already uses a new one.
      if (!self || life.expired() || session->ConnectionInstance.get() != self.get()) return;
      if (session->NotifyDisconnect) session->NotifyDisconnect();
      self->Closed();
      // Without RetrySocketConnect the session is told of the disconnect but is neither
      // invalidated nor reconnected.
      if (self->RetrySocketConnect) {
        session->Invalidate("Closed socket handler");
        if (session->TxQueue) session->TxQueue->Reconnect(session);
      }
    });
    // Counted once its work is queued: whoever sees the count finds the work on the next drain.
    Touch(m_closedInfo, true);
  } catch (...) {
  }
}

void NkConnection::ConnectedCall() {
  try {
    m_invalid = false;
    // Unlike a close, this uses the notification queue alone: with no live queue Connected() is
    // not run, though the event is still counted.
    if (NkNotificationQueue* queue = LiveNotifyQueue()) {
      std::weak_ptr<NkConnection> weak = weak_from_this();
      queue->Enqueue([weak] {
        if (const auto self = weak.lock()) self->Connected();
      });
    }
    // Counted once its work is queued, as above.
    Touch(m_connectedInfo, true);
  } catch (...) {
  }
}

void NkConnection::ReceivedErrorCall(const NakamaException* error) {
  try {
    const std::int64_t stamp = MillisecondStamp();
    m_exceptionStamp = stamp;
    {
      // Data and stamp are stored now and the count is raised at the end, which is why this
      // handler does not use Touch: that would raise the count before the work below is queued.
      std::lock_guard lock(m_mutex);
      m_exceptionMessage = error ? error->what() : "";
      // The copy is made by the static type, so what is kept is a NakamaException even when
      // `error` points to a derived one. The type test below therefore looks at the original.
      m_receivedErrorInfo.Data = error ? std::make_exception_ptr(*error) : nullptr;
      m_receivedErrorInfo.LastTouch = stamp;
    }
    // A refused token: the cache is cleared on the main thread, so the next call signs in afresh.
    NkNakamaQueue* txQueue = LiveTxQueue();
    // The typeid comparison asks for exactly HandshakeError, so a class derived from it does not
    // match, and the message must be equal in full.
    if (error && txQueue && typeid(*error) == typeid(HandshakeError) &&
        std::string(error->what()) == "401 Unauthorized") {
      NkStorageSession* session = &m_session;
      txQueue->Enqueue([session, life = m_sessionLife] {
        if (platform::Engine* engine = platform::Engine::Current()) {
          // Clearing the stored entry needs only the engine, so it happens even if the session has
          // gone; Invalidate needs the session and is guarded by `life`.
          engine->credentials().SetString(NkStorageSession::PrefKeyName, "");
          engine->credentials().Save();
        }
        if (!life.expired()) session->Invalidate("Received Error Handler");
      });
    }
    // Counted once its work is queued: whoever sees the count finds the work on the next drain.
    std::lock_guard lock(m_mutex);
    ++m_receivedErrorInfo.TouchCount;
  } catch (...) {
  }
}

void NkConnection::ReceivedNotificationCall(const Notification& notification) {
  // The hand-over catches its own exceptions, so a notification that is foreign, repeated or
  // unreadable still reaches the count below.
  HandOverNotification(notification);
  // Counted once its work is queued: whoever sees the count finds the work on the next drain.
  try {
    Touch(m_receivedNotificationInfo, notification);
  } catch (...) {
  }
}

void NkConnection::HandOverNotification(const Notification& notification) {
  try {
    NkNotificationQueue* queue = LiveNotifyQueue();
    // Returns before the duplicate check, so a message that finds no live queue is not remembered
    // as handled.
    if (!NkStorageMessage::IsStorageMessage(notification.Subject) || !queue) return;
    // The queue may be drained for the next session after this one has gone: the ownership state
    // still follows the server's word, a gone session's callbacks are not asked.
    NkStorageSession* session = &m_session;
    const std::string& subject = notification.Subject;
    if (subject == NkStorageMessage::MessageOwnerSwitch) {
      // Whether a callback is set is noted on arrival, and the callback itself is fetched when the
      // queue is drained. One set in between is not called for this message, and one removed in
      // between is caught by the second test.
      const bool notify = session->HasActiveDeviceNotification();
      NkStorageMessage message = NkStorageMessage::FromEnvelope(notification.Content);
      // The batch id is inside the envelope, so parsing has to come first. The check also records
      // the id, so it must run just once for each message.
      if (IsPresenceChannelDuplicate(message.BatchId)) return;
      queue->Enqueue([session, life = m_sessionLife, notify, subject, message = std::move(message)] {
        NkOwner::SetStatus(message.NimbrelUserId, "SetOwnershipMessage");
        if (notify && !life.expired()) {
          if (const auto callback = session->ActiveDeviceNotification())
            callback(subject, message, std::chrono::system_clock::now());
        }
      });
    } else if (subject == NkStorageMessage::MessageConnectionStatus) {
      const bool notify = session->HasConnectStatusNotification();
      NkStorageConnectionStatus status = NkStorageConnectionStatus::FromEnvelope(notification.Content);
      if (IsPresenceChannelDuplicate(status.BatchId)) return;
      // The status is moved into the closure, which then owns all it needs: the notification is
      // only borrowed for the length of this call.
      queue->Enqueue([session, life = m_sessionLife, notify, status = std::move(status)] {
        NkOwner::SetStatus(status.NimbrelUserId, status.KeyCount, "ConnectMessage");
        NkOwner::SetStateTime(status.Updated);
        NkStorageSession::ApplyDiagnosticSink(status.ClientLog, status.ClientPort);
        if (notify && !life.expired()) {
          if (const auto callback = session->ConnectStatusNotification()) callback(status);
        }
      });
    } else if (subject == NkStorageMessage::MessageWriteDisposition) {
      const bool notify = session->HasWriteFailNotification();
      NkStorageMessage message = NkStorageMessage::FromEnvelope(notification.Content);
      if (IsPresenceChannelDuplicate(message.BatchId)) return;
      queue->Enqueue([session, life = m_sessionLife, notify, message = std::move(message)] {
        NkOwner::SetStatus(message.Message, "WriteFailMessage");
        if (notify && !life.expired()) {
          if (const auto callback = session->WriteFailNotification()) callback(message);
        }
      });
    }
    // The three syslog subjects are recognised and have no effect.
  } catch (...) {
    // A notification that cannot be read is dropped.
  }
}

bool NkConnection::IsPresenceChannelDuplicate(const std::string& batchId) {
  // An id that is empty or only white space says nothing about identity, so such messages are all
  // let through and none is recorded.
  if (batchId.find_first_not_of(" \t\r\n\v\f") == std::string::npos) return false;
  std::lock_guard lock(m_handledMutex);
  // Lookup and insertion share one lock, so two threads cannot both take the same id as new. A
  // repeat does not renew the time stored with the first arrival.
  if (m_handled.contains(batchId)) return true;
  const Clock::time_point now = m_now();
  m_handled.emplace(batchId, now);
  // Old ids are removed only when a new one is stored, which keeps the map from growing without
  // end. An id exactly kDuplicateWindow old stays, and the one just added has age zero.
  std::erase_if(m_handled, [now](const auto& entry) { return now - entry.second > kDuplicateWindow; });
  return false;
}

void NkConnection::SetClockForTests(std::function<Clock::time_point()> now) {
  // The clock is called under this same mutex, so it cannot be replaced in the middle of a
  // duplicate check.
  std::lock_guard lock(m_handledMutex);
  m_now = std::move(now);
}

// Like the getters below, this returns a copy made while the lock is held, so the caller can use
// it freely while the socket's thread writes the next value.
std::string NkConnection::ExceptionMessage() const {
  std::lock_guard lock(m_mutex);
  return m_exceptionMessage;
}

NkSocketInfo<bool> NkConnection::ClosedInfo() const {
  std::lock_guard lock(m_mutex);
  return m_closedInfo;
}

NkSocketInfo<bool> NkConnection::ConnectedInfo() const {
  std::lock_guard lock(m_mutex);
  return m_connectedInfo;
}

NkSocketInfo<std::exception_ptr> NkConnection::ReceivedErrorInfo() const {
  std::lock_guard lock(m_mutex);
  return m_receivedErrorInfo;
}

NkSocketInfo<Notification> NkConnection::ReceivedNotificationInfo() const {
  std::lock_guard lock(m_mutex);
  return m_receivedNotificationInfo;
}

}  // namespace ashvale
