/*
 * Work pushed from any thread waits in the FIFO until Update drains it on the main thread; both
 * Enqueue overloads and EnqueueAsync end in the same push. The live queue is published through an
 * atomic pointer, set by Instance and cleared by the destructor. The session is the gate: without
 * one Update leaves the FIFO untouched, and the work waits until Instance is called with a new
 * session.
 */
#include "save/remote/NkNotificationQueue.h"

#include <atomic>
#include <exception>
#include <utility>

#include "platform/async/TaskCompletionSource.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/HideFlags.h"
#include "save/remote/NkActionFifo.h"
#include "save/remote/NkStorageSession.h"

namespace ashvale {

struct NkNotificationQueue::Fifo : NkActionFifo {
  Fifo() : NkActionFifo("NkNotificationQueue") {}
};

namespace {
std::atomic<NkNotificationQueue*> g_instance{nullptr};
}  // namespace

NkNotificationQueue::NkNotificationQueue()
    : platform::Component(platform::Ticks::Update), m_fifo(std::make_shared<Fifo>()) {}

NkNotificationQueue::~NkNotificationQueue() {
  // A failed exchange overwrites its expected value, hence the local copy. The pointer is cleared
  // only if it still names this object, so a newer queue stays published.
  NkNotificationQueue* self = this;
  g_instance.compare_exchange_strong(self, nullptr);
}

NkNotificationQueue* NkNotificationQueue::Instance(NkStorageSession* session) {
  if (NkNotificationQueue* live = g_instance.load()) {
    // The newest session (a storage service made again) takes the queue over: forgetting the one
    // before it must not leave the queue without a session, which would never drain it.
    if (session) live->m_session = session;
    return live;
  }
  platform::Engine* engine = platform::Engine::Current();
  if (!engine) return nullptr;
  platform::GameObject* host = engine->CreateGameObject(kObjectName);
  engine->DontDestroyOnLoad(host);
  platform::SetHideFlags(*host, platform::HideFlags::HideInHierarchy);
  NkNotificationQueue* queue = host->AddComponent<NkNotificationQueue>();
  queue->m_session = session;
  queue->m_paused = false;
  // Published last, so whoever finds the pointer also finds the session set.
  g_instance.store(queue);
  return queue;
}

bool NkNotificationQueue::IsLive(const NkNotificationQueue* queue) {
  return queue != nullptr && g_instance.load() == queue;
}

bool NkNotificationQueue::Exists() {
  return g_instance.load() != nullptr;
}

void NkNotificationQueue::Forget(NkStorageSession* session) {
  NkNotificationQueue* live = g_instance.load();
  // A session that has been replaced no longer matches, so its late Forget leaves the newer one in
  // place.
  if (live && live->m_session == session) live->m_session = nullptr;
}

void NkNotificationQueue::Enqueue(Action action) {
  m_fifo->Push(std::move(action));
}

void NkNotificationQueue::Enqueue(platform::Routine routine) {
  // std::function needs a copyable callable, so copies of the action share the routine through
  // this pointer. It is moved out when the action runs, which must therefore happen once.
  auto held = std::make_shared<platform::Routine>(std::move(routine));
  Enqueue([this, held] { StartRoutine(std::move(*held)); });
}

platform::Task<bool> NkNotificationQueue::EnqueueAsync(Action action) {
  platform::TaskCompletionSource<bool> source;
  Enqueue([source, action = std::move(action)]() mutable {
    try {
      if (action) action();
      source.TrySetResult(true);
    } catch (...) {
      // Caught here, so the exception reaches the caller as false and not the drain. An empty
      // action completes with true.
      source.TrySetResult(false);
    }
  });
  return source.GetTask();
}

void NkNotificationQueue::Update() {
  if (!m_session) return;
  // Work queued while draining runs in this drain too.
  m_fifo->Drain();
}

void NkNotificationQueue::OnApplicationFocus(bool focused) {
  PauseChanged(!focused);
}

void NkNotificationQueue::OnApplicationPause(bool paused) {
  PauseChanged(paused);
}

void NkNotificationQueue::PauseChanged(bool paused) {
  m_paused = paused;
  // The session acts on a change only, so focus and pause together cause one action.
  if (m_session) m_session->AppPause(paused);
}

}  // namespace ashvale
