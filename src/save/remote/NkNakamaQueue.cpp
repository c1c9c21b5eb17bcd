/*
 * Moves backend work onto the engine's update tick, where a single queue object runs it. The
 * enqueuing methods push an action onto a FIFO, and Update drains it; where a caller gets a task,
 * Forward completes it and turns exceptions and cancellation into ordinary error values. Linking
 * an account calls the server first and only then resets local state and signs in again.
 * Reconnecting is a counted series of delayed sign-ins, and a success sets the count back to zero.
 * Sessions travel as plain pointers that the queue does not own, so they must outlive the queued
 * work.
 */
#include "save/remote/NkNakamaQueue.h"

#include <algorithm>
#include <exception>
#include <mutex>
#include <random>
#include <utility>

#include "platform/async/TaskCompletionSource.h"
#include "platform/async/TaskExceptions.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/HideFlags.h"
#include "platform/engine/Routine.h"
#include "platform/nakama/ApiError.h"
#include "save/remote/NkActionFifo.h"
#include "save/remote/NkOwner.h"

namespace ashvale {

using platform::Task;
using platform::TaskCompletionSource;

struct NkNakamaQueue::Fifo : NkActionFifo {
  Fifo() : NkActionFifo("NkNakamaQueue") {}
};

namespace {

std::atomic<NkNakamaQueue*> g_instance{nullptr};

// Completes the source with the task's value once it ends, or with `onError` made from the
// exception's message.
template <class T, class MakeError>
void Forward(Task<T> task, TaskCompletionSource<T> source, MakeError onError) {
  // The continuation holds its own copy of the source, so the caller's task can still be completed
  // after the queued action is gone. It may run on any thread, so `onError` must not rely on the
  // main one.
  task.ContinueWith(
      [source, onError](Task<T> done) mutable {
        if (done.IsCompletedSuccessfully()) {
          source.TrySetResult(done.Result());
          return;
        }
        std::string message = "canceled";
        if (done.IsFaulted()) {
          try {
            std::rethrow_exception(done.Exceptions().front());
          } catch (const std::exception& error) {
            message = error.what();
          } catch (...) {
            message = "unknown exception";
          }
        }
        source.TrySetResult(onError(message));
      },
      platform::Executor::AnyThread);
}

}  // namespace

NkNakamaQueue::NkNakamaQueue() : platform::Component(platform::Ticks::Update), _fifo(std::make_shared<Fifo>()) {}

NkNakamaQueue::~NkNakamaQueue() {
  NkNakamaQueue* self = this;
  // Clears the slot only if it still names this object, so an older queue destroyed late can't
  // unregister its successor.
  g_instance.compare_exchange_strong(self, nullptr);
}

void NkNakamaQueue::Awake() {
  g_instance.store(this);
}

NkNakamaQueue* NkNakamaQueue::Instance() {
  if (NkNakamaQueue* live = g_instance.load()) return live;
  platform::Engine* engine = platform::Engine::Current();
  if (!engine) return nullptr;
  platform::GameObject* host = engine->CreateGameObject(kObjectName);
  engine->DontDestroyOnLoad(host);
  platform::SetHideFlags(*host, platform::HideFlags::HideInHierarchy);
  NkNakamaQueue* queue = host->AddComponent<NkNakamaQueue>();
  // Stored here as well as in Awake, so the queue is registered whether or not Awake has run by
  // now.
  g_instance.store(queue);
  return queue;
}

// Compares addresses without reading through `queue`, so a pointer to a destroyed queue may be
// passed. The null test matters when no queue exists, as null would otherwise equal the empty
// slot.
bool NkNakamaQueue::IsLive(const NkNakamaQueue* queue) {
  return queue != nullptr && g_instance.load() == queue;
}

bool NkNakamaQueue::Exists() {
  return g_instance.load() != nullptr;
}

void NkNakamaQueue::Enqueue(Action action) {
  _fifo->Push(std::move(action));
}

void NkNakamaQueue::Update() {
  // Work queued while draining starts in this drain too.
  _fifo->Drain();
}

Task<NkError> NkNakamaQueue::EnqueueUpdateAuth(NkStorageSession* session, std::string context, bool ignoreConnecting,
                                               NkRetry retry, NkCanceller canceller) {
  if (!session) return Task<NkError>::FromResult(NkError::PlainCopyOf(NkError::ErrorServiceNoSession));
  TaskCompletionSource<NkError> source;
  Enqueue([session, source, context = std::move(context), ignoreConnecting, retry = std::move(retry),
           canceller = std::move(canceller)]() {
    Task<NkError> work = Task<NkError>::FromResult(NkError::PlainCopyOf(NkError::ErrorUnknown));
    try {
      work = session->UpdateAuth(context, ignoreConnecting, retry, canceller);
    } catch (...) {
      // A throw before any task exists becomes a faulted task, so Forward still completes the
      // source. Otherwise the caller would wait forever.
      work = Task<NkError>::FromException(std::current_exception());
    }
    Forward(work, source,
            [](const std::string& message) { return NkError::Make(NkError::ErrorQueueRace, true, message); });
  });
  return source.GetTask();
}

Task<NkResp> NkNakamaQueue::EnequeRpc(NkStorageSession* session, std::string name, std::string payload, NkRetry retry,
                                      NkCanceller canceller) {
  if (!session) return Task<NkResp>::FromResult(NkResp(NkError::PlainCopyOf(NkError::ErrorServiceNoSession)));
  TaskCompletionSource<NkResp> source;
  Enqueue([session, source, name = std::move(name), payload = std::move(payload), retry = std::move(retry),
           canceller = std::move(canceller)]() {
    Task<NkResp> work = session->RpcCall(name, payload, retry, canceller);
    Forward(work, source,
            [](const std::string& message) { return NkResp(NkError::Make(NkError::ErrorQueueRace, true, message)); });
  });
  return source.GetTask();
}

void NkNakamaQueue::EnqueueInvalidate(NkStorageSession* session, std::string context) {
  if (!session) return;
  Enqueue([session, context = std::move(context)]() {
    try {
      session->Invalidate(context);
    } catch (...) {
    }
  });
}

// The parameters are taken by value because the coroutine can resume after the queued action and
// its captures are gone. A failed link call returns before any local state is changed.
Task<NkError> NkNakamaQueue::LinkWork(NkStorageSession* session, std::string authToken, int authType, NkRetry retry,
                                      NkCanceller canceller) {
  if (!session || !session->NakamaClientInstance || !session->NakamaSessionInstance)
    co_return NkError::PlainCopyOf(NkError::ErrorAuthNullSession);
  const auto client = session->NakamaClientInstance;
  // Copied so that the link call keeps the same credentials even if the session's fields are
  // replaced while it is awaited.
  const platform::nakama::Session current = *session->NakamaSessionInstance;
  try {
    canceller.ThrowIfCancellationRequested();
    switch (static_cast<NkAuthType>(authType)) {
      case NkAuthType::Facebook:
        co_await client->LinkFacebookAsync(current, authToken, false);
        break;
      case NkAuthType::Custom:
        co_await client->LinkCustomAsync(current, authToken);
        break;
      case NkAuthType::Apple:
        co_await client->LinkCustomAsync(current, NkStorageSession::MungeAppleId(authToken));
        break;
      // Other types make no link call but still go through the reset and sign-in below.
      default:
        break;
    }
  } catch (const platform::nakama::ApiError& error) {
    if (error.GrpcStatus() == static_cast<int>(NkStorageSession::GrpcCodes::AlreadyExists))
      co_return NkError::Make(NkError::ErrorAlreadyLinked, false, error.what());
    NkError out = NkError::Make(NkError::ErrorNakamaAuthApiException, false, error.what());
    out.NakamaGrpcCode = error.GrpcStatus();
    out.NakamaStatusCode = error.HttpStatus();
    co_return out;
  } catch (const platform::OperationCanceledException& error) {
    co_return NkError::Make(NkError::ErrorCancelRequested, false, error.what());
  } catch (const std::exception& error) {
    co_return NkError::Make(NkError::ErrorAuthApiException, true, error.what());
  }
  // Reached only when no link call failed. The id and type are set after Invalidate, so it can't
  // overwrite them, and before UpdateAuth, so they are in place when the sign-in starts.
  try {
    if (platform::Engine* engine = platform::Engine::Current()) {
      engine->preferences().SetString(NkStorageSession::PrefKeyName, "");
      engine->preferences().SaveSoon();
    }
    NkOwner::ResetStatus();
    session->Invalidate("no context");
    session->AuthenticatingId = authToken;
    session->AuthenticationType = static_cast<NkAuthType>(authType);
  } catch (const std::exception& error) {
    co_return NkError::Make(NkError::ErrorAuthApiException, true, error.what());
  }
  // This result becomes the result of the whole link, so a link the server accepted can still
  // report a sign-in error.
  co_return co_await session->UpdateAuth("", false, nullptr, {});
}

Task<NkError> NkNakamaQueue::LinkConnect(NkStorageSession* session, std::string authToken, int authType, NkRetry retry,
                                         NkCanceller canceller) {
  if (!session) return Task<NkError>::FromResult(NkError::PlainCopyOf(NkError::ErrorAuthNullSession));
  TaskCompletionSource<NkError> source;
  Enqueue([session, source, authToken = std::move(authToken), authType, retry = std::move(retry),
           canceller = std::move(canceller)]() {
    Forward(LinkWork(session, authToken, authType, retry, canceller), source,
            [](const std::string& message) { return NkError::Make(NkError::ErrorAuthApiException, true, message); });
  });
  return source.GetTask();
}

// The attempt is capped before the exclusive-or. With a random part of 5, attempt 9 and a cap of
// 4, the delay is 5 + (4 ^ 2) = 5 + 6 = 11 seconds.
int NkNakamaQueue::ReconnectDelaySeconds(int randomPart, int attempt, int maxBackoffIntervals) {
  // An exclusive-or with 2, as the server-side schedule expects: attempts 1..4 add 3, 0, 1, 6.
  return randomPart + (std::min(maxBackoffIntervals, attempt) ^ 2);
}

void NkNakamaQueue::Reconnect(NkStorageSession* session) {
  Enqueue([this, session]() { (void)ReconnectWork(session); });
}

Task<void> NkNakamaQueue::ReconnectWork(NkStorageSession* session) {
  try {
    if (!session || !session->Invalid) co_return;
    // At the limit this request is dropped and the count restarts. With a limit of 3 and no
    // success in between, calls one to three each schedule a sign-in, the fourth only resets, and
    // the fifth schedules again.
    if (_reconnects >= session->MaxReconnectCount) {
      _reconnects = 0;
      co_return;
    }
    ++_reconnects;
    std::random_device seed;
    std::mt19937 generator(seed());
    const int low = session->MinReconnect;
    // MaxReconnect is exclusive, so a range of 5 and 10 draws from 5 to 9. Taking the larger value
    // keeps `high` from falling below `low`, which the distribution requires: 5 and 5 give just 5.
    const int high = std::max(session->MinReconnect, session->MaxReconnect - 1);
    const int randomPart = std::uniform_int_distribution<int>(low, high)(generator);
    const int delay = ReconnectDelaySeconds(randomPart, _reconnects, session->MaxBackoffIntervals);
    session->Invalidate("Queue Reconnect");
    // The lambda captures nothing and takes its values as parameters, because parameters live in
    // the coroutine's frame, while captures would die with the temporary lambda before the wait
    // ends.
    StartRoutine([](NkNakamaQueue* queue, NkStorageSession* s, double seconds) -> platform::Routine {
      co_await platform::WaitForSecondsRealtime{seconds};
      (void)queue->AfterReconnectDelay(s);
    }(this, session, static_cast<double>(delay)));
  } catch (...) {
  }
}

Task<void> NkNakamaQueue::AfterReconnectDelay(NkStorageSession* session) {
  try {
    // Checked again because the session may have been restored during the wait.
    if (!session || !session->Invalid) co_return;
    const NkError result = co_await session->UpdateAuth("Reconnect", false, nullptr, {});
    // A failed attempt keeps its count and schedules nothing here, so the next try needs another
    // Reconnect call.
    if (result.Success()) _reconnects = 0;
  } catch (...) {
  }
}

}  // namespace ashvale
